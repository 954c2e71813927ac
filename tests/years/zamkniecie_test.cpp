#include "admin/workplace_fixture.h"

#include "runtime/view.h"

#include <db/transaction.h>
#include <server/server.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A bookkeeper's year on a small ledger: documents with their lines, the
// turnovers they posted, two accounts of the chart that must end at zero.

namespace {

long dn(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

const QString kZamkniecie = QStringLiteral("Zamykanie_okresu");

class ZamkniecieTest : public WorkplaceTest {
protected:
    // The working globals name January 2026 of Alfa. Tests move to another period by setting
    // DANE_DATA_OKRESU before they open the window.
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        adam = user("ADAM");
        alfa = company("Alfa");
        rok = year(alfa, "2026", QDate(2026, 1, 1), QDate(2026, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok;
        DANE_POCZATEK_ROKU = dn(2026, 1, 1);
        DANE_KONIEC_ROKU = dn(2026, 12, 31);
        DANE_DATA_OKRESU = dn(2026, 1, 2);
        // the VAT control is set up, so the checks have no VAT question
        for (auto [id, v] : {std::pair{190, "tak"}, std::pair{195, "221"}, std::pair{196, "222"}})
            sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, ?, ?)",
                {qlonglong(alfa), qlonglong(rok), id, QString::fromLatin1(v)});
        // Accounts 201 and 202-1 carry the zero-balance control, 100 and 700 do not. Many expected
        // results depend on this: a balance left on 100 or 700 raises no question.
        for (auto [konto, kontrola] : {std::pair{"100", 0}, std::pair{"201", 1}, std::pair{"202-1", 1}, std::pair{"700", 0}})
            sql("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, kontrola_zerowego_salda) values (?, ?, ?, ?, ?)",
                {qlonglong(alfa), qlonglong(rok), QString::fromLatin1(konto), QStringLiteral("konto"), kontrola});
    }
    void TearDown() override
    {
        server::resetProcedures();
        WorkplaceTest::TearDown();
    }

    // Both sides are given the same amount. An empty account name leaves that side without a
    // turnover, which is how the tests build books that do not balance.
    struct Linia { const char *wn; const char *ma; const char *kwota; };
    /** A document of the period with its lines; its turnovers are posted
     *  with it unless `bezObrotow`. */
    long dokument(long period, int status, std::initializer_list<Linia> linie, bool bezObrotow = false)
    {
        // The posting date equals the period's code and the record number rises by one with each
        // document, so the order in which a test creates them is also their expected journal
        // order.
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, data_okresu, data_biezaca, status, nr_ewid_dok) values (?, ?, ?, ?, ?, ?)",
            {qlonglong(alfa), qlonglong(rok), qlonglong(period), qlonglong(period), status, qlonglong(++ewid)});
        // The document just inserted is found by the highest id, so nothing else may add documents
        // at the same moment.
        const long id = long(value("select max(id_nag_dok) from NAG_DOK").toLongLong());
        int nr = 0;
        for (const Linia &l : linie) {
            sql("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) values (?, ?, ?, ?, ?, ?)",
                {qlonglong(id), ++nr, QString::fromLatin1(l.wn), QString::fromLatin1(l.ma), QString::fromLatin1(l.kwota),
                 QString::fromLatin1(l.kwota)});
            if (bezObrotow)
                continue;
            // The debit account gets the amount as a debit turnover and the credit account as a
            // credit one. Any status other than 2 is posted under 1, the registered documents.
            obrot(period, l.wn, l.kwota, "0", status == 2 ? 2 : 1);
            obrot(period, l.ma, "0", l.kwota, status == 2 ? 2 : 1);
        }
        return id;
    }
    /** A turnover of an account, of approved documents (status 2) or registered ones (1). */
    void obrot(long period, const char *konto, const char *wn, const char *ma, int status = 2)
    {
        // Reached for the empty side of a one-sided line: no row is made, so debits and credits of
        // the period differ by that amount.
        if (!*konto)
            return;
        // The insert makes the row if its key is new and the update adds to it, so repeated calls
        // add up: a debit of 120.10 and a credit of 0.10 on account 100 end in one row holding
        // both.
        sql("insert or ignore into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status) values (?, ?, ?, ?, ?)",
            {qlonglong(alfa), qlonglong(rok), QString::fromLatin1(konto), qlonglong(period), status});
        sql("update OBROTY_KONT set obroty_wn = obroty_wn + ?, obroty_ma = obroty_ma + ? "
            "where id_firmy = ? and id_lata_obrot = ? and nr_konta = ? and data_okresu = ? and status = ?",
            {QString::fromLatin1(wn), QString::fromLatin1(ma), qlonglong(alfa), qlonglong(rok), QString::fromLatin1(konto),
             qlonglong(period), status});
    }
    long pole(const char *column)
    {
        // The column's name is put into the text because a placeholder can stand for a value only.
        // Pass literal names, as the tests do.
        return long(value(QStringLiteral("select %1 from LATA_OBROTOWE where id_lata_obrot = ?").arg(QLatin1String(column)),
                          {qlonglong(rok)})
                        .toLongLong());
    }

    rt::WindowPtr otworz(const QString &procedure = kZamkniecie)
    {
        // Procedure and window share one name, so it serves both for the start and for the wait.
        // The thread id is replaced by each call.
        thread = d.start(procedure);
        return d.waitWindow(procedure);
    }
    /** "Wykonaj" and the confirmation answered "&Tak". */
    void wykonaj(const rt::WindowPtr &w)
    {
        // The next message is taken to be the confirmation and its text is not compared; tests
        // concerned with that question press the button themselves.
        d.press(w, "?B_OK");
        d.answer(d.waitMessage(), "&Tak");
    }
    void expectBox(const QString &text, const QString &caption, rt::Icon icon, const QString &button = QStringLiteral("OK"))
    {
        // The box is answered even if a comparison failed, because EXPECT does not stop the test
        // and an unanswered box would leave the window's thread waiting.
        const ui::MessageRecord box = d.waitMessage();
        EXPECT_EQ(box.request.text, text);
        EXPECT_EQ(box.request.caption, caption);
        EXPECT_EQ(box.request.icon, icon);
        d.answer(box, button);
    }
    /** A stand-in that answers the codes in turn and records each call's period and mode. */
    void skrypt(const QString &procedure, std::vector<QString> codes)
    {
        // The list of codes is shared and not local, since the registered function runs after this
        // method has returned.
        auto left = std::make_shared<std::vector<QString>>(std::move(codes));
        server::registerProcedure(procedure, [this, left](const db::Params &args) {
            // The call arrives on the window's thread while the test may be reading, so both the
            // record and the remaining codes change under the lock.
            std::lock_guard lock(m_mutex);
            // Arguments 2 and 4 are the period and the mode, counted from 0 in the order company,
            // year, period, user, mode that kod() also uses.
            calls.push_back({long(args.value(2).toLongLong()), int(args.value(4).toInt())});
            db::Result r;
            // Once the codes are used up the answer has no rows, but the call is already recorded,
            // so a call too many shows up in wywolania().
            if (left->empty())
                return r;
            r.rows.push_back({left->front()});
            left->erase(left->begin());
            return r;
        });
    }
    std::vector<std::pair<long, int>> wywolania()
    {
        // A copy is returned, so the caller can compare it after the lock is released.
        std::lock_guard lock(m_mutex);
        return calls;
    }

    /** A call of a closing procedure on the test's own connection: its code, -1 on failure. */
    long kod(const char *procedure, long period, int mode)
    {
        EXECSQL(QStringLiteral("CALL %1(?, ?, ?, ?, ?)").arg(QLatin1String(procedure)),
                {qlonglong(alfa), qlonglong(rok), qlonglong(period), qlonglong(adam), mode});
        // An error and an answer without a row both become -1, so a test can expect "the call
        // failed" as a plain number.
        if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL))
            return -1;
        return long(ZAPYTANIESQL.KOL1.toLongLong());
    }
    /** The user's "KONTROLA SALDA" rows, "debit account=balance|credit account=balance", by account. */
    QStringList saldaKontroli()
    {
        // A balance stands on one side and leaves the other empty: a debit of 70.00 on 201 reads
        // "201=70.00|=". A row with a credit only has an empty first account and so sorts before
        // those with a debit.
        QStringList rows;
        const db::Result r = db::execute("select tekst1, tekst2, tekst3, tekst4 from KOMUNIKAT where id_uzytkownika = ? "
                                         "and kontekst = 'KONTROLA SALDA' order by tekst1, tekst3",
                                         {qlonglong(adam)});
        for (const db::ResultRow &row : r.rows)
            rows << row.value(0).toString() + "=" + row.value(1).toString() + "|" + row.value(2).toString() + "=" + row.value(3).toString();
        return rows;
    }
    /** The books emptied and the year open again. */
    void oczysc()
    {
        // Document ids are not set back here, only the rows go. Tests that compare two runs look
        // at journal numbers, which do not depend on the ids' values.
        for (const char *t : {"POZ_DOK", "NAG_DOK", "OBROTY_KONT", "KOMUNIKAT"})
            sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        sql("drop trigger if exists KOMUNIKAT_ZMIENIA_ZAPISY");
        // There is no condition, so other years of the test are opened too; a test that needs its
        // previous year approved has to set that again afterwards.
        sql("update LATA_OBROTOWE set zamkniety_okres = 0, zamkniete_bo = 0, status = '0'");
        ewid = 0;
    }
    /** A line of a document as it is stored, each side's account and amount given apart. */
    void linia(long document, const char *wn, const QVariant &kwotaWn, const char *ma, const QVariant &kwotaMa)
    {
        // No turnover is posted for the line, so the books disagree until the test adds one by
        // obrot(). The amounts are variants so that a number or a text can be stored as it is.
        sql("insert into POZ_DOK (id_nag_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) values (?, ?, ?, ?, ?)",
            {qlonglong(document), QString::fromLatin1(wn), QString::fromLatin1(ma), kwotaWn, kwotaMa});
    }
    /** Each document's journal number, in the order of their ids. */
    std::vector<long long> dziennik()
    {
        // Nothing is filtered by company or year: a document of another year appears in the result
        // as well, at the place its id gives it.
        std::vector<long long> n;
        for (const db::ResultRow &row : db::execute("select nr_dziennika from NAG_DOK order by id_nag_dok").rows)
            n.push_back(row.value(0).toLongLong());
        return n;
    }

    long adam = 0, alfa = 0, rok = 0;
    long ewid = 0;
    int thread = 0;
    std::mutex m_mutex;
    std::vector<std::pair<long, int>> calls;
};

// The two warning captions differ by the space after the colon. They are compared exactly and each
// window text goes with one of them, so they cannot be merged.
const QString kOstrz = QStringLiteral("KV-Zordi: Ostrzeżenie");
const QString kOstrzBez = QStringLiteral("KV-Zordi:Ostrzeżenie");
const QString kInfo = QStringLiteral("KV-Zordi: Informacja");

TEST_F(ZamkniecieTest, APeriodIsClosedAfterItsChecksAndItsDocumentsGetJournalNumbers)
{
    const long a = dokument(dn(2026, 1, 2), 2, {{"100", "700", "120.10"}, {"700", "100", "0.10"}});
    // Both controlled accounts are touched but end at zero, 50.00 against 50.00, so the closing
    // asks no zero-balance question.
    const long b = dokument(dn(2026, 1, 2), 2, {{"201", "202-1", "50.00"}, {"202-1", "201", "50.00"}});
    auto w = otworz();
    EXPECT_EQ(d.text(w, "?N_OKRESU"), "Styczeń 2026");
    EXPECT_TRUE(d.hidden(w, "?PROGRES"));
    d.press(w, "?B_OK");
    auto q = d.waitMessage();
    EXPECT_EQ(q.request.text, "Uwaga!|Bieżący okres obrotowy zostanie zamknięty.|Potwierdzasz operację?");
    EXPECT_EQ(q.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(q.request.defaultButton, 2);
    d.answer(q, "&Tak");
    expectBox("Operacja zamknięcia bieżącego okresu obrotowego została wykonana.", kInfo, rt::Icon::Information);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    // The year keeps the code of the last closed month, here 2 January; this is the value the next
    // month's closing is measured against.
    EXPECT_EQ(pole("zamkniety_okres"), dn(2026, 1, 2));
    EXPECT_EQ(value("select nr_dziennika from NAG_DOK where id_nag_dok = ?", {qlonglong(a)}).toLongLong(), 1);
    EXPECT_EQ(value("select nr_dziennika from NAG_DOK where id_nag_dok = ?", {qlonglong(b)}).toLongLong(), 2);

    // closed once, refused the next time; February follows on
    w = otworz();
    wykonaj(w);
    expectBox("Nie można zamknąć bieżącego okresu obrotowego.|Bieżący okres obrotowy jest już zamknięty.", kOstrzBez,
              rt::Icon::Exclamation);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    DANE_DATA_OKRESU = dn(2026, 2, 2);
    // February is accepted because January is closed, and its document takes number 3: numbering
    // goes on through the year and does not start anew with the month.
    const long c = dokument(dn(2026, 2, 2), 2, {{"100", "700", "7.00"}});
    w = otworz();
    wykonaj(w);
    expectBox("Operacja zamknięcia bieżącego okresu obrotowego została wykonana.", kInfo, rt::Icon::Information);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(pole("zamkniety_okres"), dn(2026, 2, 2));
    EXPECT_EQ(value("select nr_dziennika from NAG_DOK where id_nag_dok = ?", {qlonglong(c)}).toLongLong(), 3);
}

TEST_F(ZamkniecieTest, EachRefusalOfThePeriodClosingComesFromTheBooks)
{
    // `books` prepares the ledger or the working period for one refusal; the text and the caption
    // are those of the single box expected after the confirmation.
    struct Case {
        const char *name;
        std::function<void()> books;
        QString text;
        QString caption;
    } cases[] = {
        {"an unapproved document", [&] { dokument(dn(2026, 1, 2), 1, {{"100", "700", "10.00"}}); },
         "Nie można zamknąć bieżącego okresu obrotowego.|Nie wszystkie dokumenty w bieżącym okresie obrotowym są zatwierdzone.", kOstrz},
        {"the previous month open", [&] { DANE_DATA_OKRESU = dn(2026, 2, 2); },
         "Nie można zamknąć bieżącego okresu obrotowego.|Poprzedni okres obrotowy nie jest zamknięty.", kOstrz},
        {"lines without their turnovers", [&] { dokument(dn(2026, 1, 2), 2, {{"100", "700", "10.00"}}, true); },
         "Nie można zamknąć bieżącego okresu obrotowego.|Zapisy w pozycjach dokumentu nie zgadzają się z obrotami na kontach.", kOstrz},
        {"a turnover one grosz short", [&] {
             // The credit on 700 becomes 10.00 - 0.01 = 9.99 against 10.00 in the line; one grosz
             // is enough for a refusal.
             dokument(dn(2026, 1, 2), 2, {{"100", "700", "10.00"}});
             obrot(dn(2026, 1, 2), "700", "0", "-0.01");
         },
         "Nie można zamknąć bieżącego okresu obrotowego.|Zapisy w pozycjach dokumentu nie zgadzają się z obrotami na kontach.", kOstrz},
        {"unbalanced turnovers", [&] {
             // The line and the turnover of account 100 agree, so the comparison with the lines
             // passes. The totals do not: 10.00 of debit stands against no credit.
             dokument(dn(2026, 1, 2), 2, {{"100", "", "10.00"}});
         },
         "Nie można zamknąć bieżącego okresu obrotowego.|Obroty na kontach nie bilansują się.", kOstrzBez},
        {"the closing balance", [&] { DANE_DATA_OKRESU = dn(2026, 12, 28); },
         "Nie można zamknąć bieżącego okresu obrotowego!|Okres \"Bilans zamknięcia\" jest zamykany podczas zatwierdzenia roku!", kOstrz},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty ledger and from January, because two of the cases move
        // the working period; the reset has to come before c.books().
        sql("delete from POZ_DOK");
        sql("delete from NAG_DOK");
        sql("delete from OBROTY_KONT");
        DANE_DATA_OKRESU = dn(2026, 1, 2);
        c.books();
        auto w = otworz();
        wykonaj(w);
        expectBox(c.text, c.caption, rt::Icon::Exclamation);
        EXPECT_TRUE(d.waitThreadEnded(thread));
        EXPECT_EQ(pole("zamkniety_okres"), 0);
    }
}

TEST_F(ZamkniecieTest, TheVatQuestionAndTheOtherWindowsRefusal)
{
    // One of the three options is emptied, which is enough to bring the VAT question back.
    sql("update OPCJE_SYSTEMOWE set nazwa_wartosci = '' where id_opcje = 196");
    rt::DANE_WATKI().add(4242, 0);   // the fiscal-year list, say
    auto w = otworz();
    d.press(w, "?B_OK");
    d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    d.settle(w);
    // The refusal comes before the confirmation and leaves the window open, so the test goes on
    // with the same window once the other entry is removed.
    EXPECT_TRUE(d.findWindow(kZamkniecie));
    rt::DANE_WATKI().removeThread(4242);

    wykonaj(w);
    const ui::MessageRecord vat = d.waitMessage();
    EXPECT_TRUE(vat.request.text.startsWith("W parametrach pracy firmy nie jest ustawiona kontrola zapisów"));
    EXPECT_EQ(vat.request.caption, kInfo);
    EXPECT_EQ(vat.request.icon, rt::Icon::Information);
    EXPECT_EQ(vat.request.defaultButton, 2);
    // The answer is given by the button's number. The year must stay untouched afterwards, for
    // this question stands before the closing itself.
    d.answer(vat, 2);   // "&Nie": nothing more is called
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(pole("zamkniety_okres"), 0);
}

TEST_F(ZamkniecieTest, ANonzeroBalanceAsksAndTheReportListsTheUsersAccounts)
{
    // 201 ends with a debit of 70.00, 202-1 with a credit of 1 234.56; 100 has no control
    dokument(dn(2026, 1, 2), 2, {{"201", "100", "70.00"}, {"100", "202-1", "1234.56"}});
    const long ewa = user("EWA");
    // A row of another user and, next, an old row of ADAM's own: the check has to replace the
    // latter and leave the former alone.
    sql("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2) values (?, 'KONTROLA SALDA', '999', '1.00')",
        {qlonglong(ewa)});
    sql("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2) values (?, 'KONTROLA SALDA', 'stare', '5.00')",
        {qlonglong(adam)});
    // The report is opened for the working user, so these globals name ADAM, under whose id the
    // check writes its rows.
    DANE_ID_UZYT = QStringLiteral("ADAM");
    DANE_ID_UZYTKOWNIKA_NR = adam;

    auto w = otworz();
    wykonaj(w);
    const ui::MessageRecord q = d.waitMessage();
    EXPECT_EQ(q.request.text, "Konta z określoną kontrolą zerowego salda w planie kont|wykazują niezerowe saldo na koniec "
                              "bieżacego okresu obrotowego.|Czy chcesz zamknąć okres obrotowy?");
    EXPECT_EQ(q.request.buttons, (QStringList{"&Tak", "&Nie", "&Raport"}));
    EXPECT_EQ(q.request.defaultButton, 3);
    // "&Raport" opens the list and gives up the closing: the year is still open when the report is
    // left, and a new window is needed to close it.
    d.answer(q, "&Raport");
    auto k = d.waitWindow("Kontrola_zerowego_salda");
    // Debit balances go to the first list and credit balances to the second. Account 100 has a
    // balance as well, 1234.56 - 70.00, but no control, so it is in neither.
    EXPECT_EQ(d.column(k, "?LIST1"), QStringList{"201"});
    // the balance in its picture of 14 places
    EXPECT_EQ(d.column(k, "?LIST1", 1), QStringList{"         70,00"});
    EXPECT_EQ(d.column(k, "?LIST2"), QStringList{"202-1"});
    EXPECT_EQ(d.column(k, "?LIST2", 1), QStringList{"      1 234,56"});
    EXPECT_FALSE(d.disabled(k, "?B_DRUKUJ"));
    // the key hints are grey by their look, and say nothing when pointed at
    for (auto [window, label] : {std::pair{k, "?STR_F3"}, {k, "?STR_ESC"}, {w, "?STR_F10"}, {w, "?STR_ESC"}}) {
        const rt::ControlState st = window->state(window->ctl(QString::fromLatin1(label)));
        EXPECT_EQ(rt::textColor(st), rt::kGreyText) << label;
        EXPECT_EQ(st.decl.tip, QString()) << label;
    }
    // both lists' headers stand centred over left and right cells
    for (int c : {0, 1})
        EXPECT_EQ(rt::headerAlign(k->look(k->ctl("?LIST1")), c), rt::Align::Center) << c;
    d.press(k, "?BUTTON1");
    EXPECT_TRUE(d.waitThreadEnded(thread));   // the closing window goes with it, without a closing call
    EXPECT_EQ(pole("zamkniety_okres"), 0);
    EXPECT_EQ(count("KOMUNIKAT", "id_uzytkownika = ?", {qlonglong(ewa)}), 1);
    EXPECT_EQ(count("KOMUNIKAT", "id_uzytkownika = ? and tekst1 = 'stare'", {qlonglong(adam)}), 0);

    // "&Tak" closes the period all the same
    w = otworz();
    // Two questions are answered here, the confirmation inside the helper and the zero-balance
    // question on the next line.
    wykonaj(w);
    d.answer(d.waitMessage(), "&Tak");
    expectBox("Operacja zamknięcia bieżącego okresu obrotowego została wykonana.", kInfo, rt::Icon::Information);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(pole("zamkniety_okres"), dn(2026, 1, 2));
}

TEST_F(ZamkniecieTest, TheZeroBalanceReportPrintsBothSidesWithThePeriodLine)
{
    for (const char *konto : {"201-1", "201-2", "201-3"})
        sql("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, kontrola_zerowego_salda) values (?, ?, ?, 1)",
            {qlonglong(alfa), qlonglong(rok), QString::fromLatin1(konto)});
    // This leaves three debit balances against one credit balance, so the printed report has to
    // cope with lists of unequal length.
    dokument(dn(2026, 1, 2), 2, {{"201-1", "202-1", "10.00"}, {"201-2", "100", "20.00"}, {"201-3", "100", "30.00"}});
    GGG::EMAILPDFSAVEAS = 0;
    DANE_DRUKARKA_EKRAN = 1;
    struct Case { std::uint8_t mode; QString line; } cases[] = {
        {0, "Okres obrotowy: Styczeń 2026"},
        {1, "Bilans otwarcia"},
    };
    // Mode 3 writes the rows which the report shows and answers 8 for a balance that is not zero.
    // The window is started by itself below, so the rows have to be there first.
    EXECSQL("CALL SPR_ZAMKNIECIE_OKRESU(?, ?, ?, ?, 3)", {qlonglong(alfa), qlonglong(rok), qlonglong(dn(2026, 1, 2)), qlonglong(adam)});
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1.toLongLong(), 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Reports are counted from 1 over the whole test, so the second case has to wait for one
        // more than are already recorded.
        const int next = int(d.reports().size()) + 1;
        const size_t mark = d.cursorMark();
        // The start parameter picks the line above the lists: 0 prints the period's name, 1 prints
        // "Bilans otwarcia". The accounts are the same in both.
        thread = d.start("Kontrola_zerowego_salda", QString::number(c.mode));
        auto k = d.waitWindow("Kontrola_zerowego_salda");
        d.settle(k);
        EXPECT_TRUE(d.waited(thread, mark)) << "the wait pointer while the lists fill";
        EXPECT_EQ(d.column(k, "?LIST1"), (QStringList{"201-1", "201-2", "201-3"}));
        d.press(k, "?B_DRUKUJ");
        d.press(d.waitWindow("PARAM_PRN_BRO"), "?OK");
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(thread));   // the window closes after printing
        const QStringList lines = r.document.lines(1);
        EXPECT_TRUE(lines.contains(c.line));
        EXPECT_TRUE(lines.contains("Konta z zaznaczoną kontrolą zerowego salda w planie kont"));
        // The two sides are paired by position and not by account: 201-1 shares a line with 202-1
        // as the first of each list, and the later debit rows stand alone.
        EXPECT_TRUE(lines.contains("201-1 | 10,00 | 202-1 | 10,00")) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("201-2 | 20,00")) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("201-3 | 30,00"));
    }
    // cancelled print options: closed without a report
    const size_t before = d.reports().size();
    thread = d.start("Kontrola_zerowego_salda", "0");
    auto k = d.waitWindow("Kontrola_zerowego_salda");
    d.press(k, "?B_DRUKUJ");
    d.press(d.waitWindow("PARAM_PRN_BRO"), "?CANCEL");
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(d.reports().size(), before);
}

TEST_F(ZamkniecieTest, TheOpeningBalanceIsApprovedWithTheCodeOfItsMonthsFirstDay)
{
    DANE_DATA_OKRESU = dn(2026, 5, 2);   // any working period: the code is the opening balance's
    // The opening balance is kept under day 1, here 1 January. Its status of 1 brings the first
    // refusal, and the update further on removes the reason.
    dokument(dn(2026, 1, 1), 1, {{"100", "700", "500.00"}});
    auto w = otworz("Zatwierdzenie_BO");
    d.press(w, "?B_OK");
    auto q = d.waitMessage();
    EXPECT_EQ(q.request.text, "Uwaga!|Bilans otwarcia zostanie zatwierdzony.|Potwierdzasz operację?");
    EXPECT_EQ(q.request.caption, kOstrzBez);
    EXPECT_EQ(q.request.icon, rt::Icon::Question);
    d.answer(q, "&Tak");
    expectBox("Nie można zatwierdzić bilansu otwarcia!|Nie wszystkie dokumenty w bieżącym okresie obrotowym są zatwierdzone!", kOstrzBez,
              rt::Icon::Exclamation);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(pole("zamkniete_bo"), 0);

    sql("update NAG_DOK set status = 2");
    w = otworz("Zatwierdzenie_BO");
    wykonaj(w);
    expectBox("Operacja zatwierdzenia bilansu otwarcia została wykonana.", kInfo, rt::Icon::Exclamation);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    // Approving the opening balance sets its own mark and leaves zamkniety_okres at 0, so January
    // still has to be closed.
    EXPECT_EQ(pole("zamkniete_bo"), 1);
    EXPECT_EQ(pole("zamkniety_okres"), 0);

    // a year beginning on 10 April asks with 1 April; 3 and 11 are no codes of this window
    DANE_POCZATEK_ROKU = dn(2016, 4, 10);
    // For each code one call in mode 3 is expected and then a silent end. The period is 1 April
    // 2016: the month of the year's first day, with the day set to 1.
    for (const char *code : {"3", "11", "99"}) {
        calls.clear();
        skrypt("SPR_ZAMKNIECIE_OKRESU", {code});
        w = otworz("Zatwierdzenie_BO");
        wykonaj(w);
        EXPECT_TRUE(d.waitThreadEnded(thread));
        EXPECT_EQ(wywolania(), (std::vector<std::pair<long, int>>{{dn(2016, 4, 1), 3}}));
    }
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(ZamkniecieTest, CodesAreWholeNumbersReadFromTheDecimalColumn)
{
    // 77.00 and 88 go on without a word; an approval answer of 0.00 is the success
    skrypt("SPR_ZAMKNIECIE_OKRESU", {"77.00", "88", "0.00"});
    auto w = otworz();
    wykonaj(w);
    expectBox("Operacja zamknięcia bieżącego okresu obrotowego została wykonana.", kInfo, rt::Icon::Information);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    const long period = dn(2026, 1, 2);
    // The window calls mode 2 for the checks, mode 3 for the zero balances and mode 1 to close. 77
    // leads from the first to the second and 88 from the second to the third.
    EXPECT_EQ(wywolania(), (std::vector<std::pair<long, int>>{{period, 2}, {period, 3}, {period, 1}}));

    // 77.5 is no code: nothing shown, nothing further called
    calls.clear();
    // Cut to a whole number this would be 77 and mode 3 would follow; the single recorded call
    // shows that it is not cut.
    skrypt("SPR_ZAMKNIECIE_OKRESU", {"77.5"});
    w = otworz();
    wykonaj(w);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wywolania().size(), 1u);
    EXPECT_TRUE(d.noMessagePending());

    // the VAT comparison (no VAT registers here to disagree with): kept at "&Nie", no further call
    calls.clear();
    skrypt("SPR_ZAMKNIECIE_OKRESU", {"7"});
    w = otworz();
    wykonaj(w);
    const ui::MessageRecord vat = d.waitMessage();
    EXPECT_EQ(vat.request.text, "Obroty na kontach związanych z VAT nie zgadzają się z zapisami w rejestrach VAT.|"
                                "Czy chcesz zamknąć okres obrotowy?");
    EXPECT_EQ(vat.request.caption, kOstrz);
    EXPECT_EQ(vat.request.defaultButton, 2);
    // The default button is 2, so an unthinking Enter keeps the period open.
    d.answer(vat, vat.request.defaultButton);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wywolania().size(), 1u);
}

TEST_F(ZamkniecieTest, TheClosingCallsFailureIsShownTheChecksFailuresAreNot)
{
    // Modes 2 and 3 give their codes for going on, so the failure is met in mode 1 alone and its
    // text must reach the user.
    server::registerProcedure("SPR_ZAMKNIECIE_OKRESU", [](const db::Params &args) {
        if (args.value(4).toInt() == 1)
            return db::Result::failure("serwer: zamknięcie nie powiodło się");
        return server::code(args.value(4).toInt() == 2 ? 77 : 88);
    });
    auto w = otworz();
    wykonaj(w);
    const ui::MessageRecord box = d.waitMessage();
    EXPECT_TRUE(box.request.text.contains("zamknięcie nie powiodło się"));
    EXPECT_EQ(box.request.caption, kOstrz);
    d.answer(box, 1);
    EXPECT_TRUE(d.waitThreadEnded(thread));

    server::registerProcedure("SPR_ZAMKNIECIE_OKRESU", [](const db::Params &) { return db::Result::failure("serwer"); });
    w = otworz("Zatwierdzenie_BO");
    wykonaj(w);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(ZamkniecieTest, AClosingThatFailsOnTheWayLeavesTheYearAsItWas)
{
    dokument(dn(2026, 1, 2), 2, {{"100", "700", "10.00"}});
    // the journal numbers cannot be written: the closing fails after its update of the year
    sql("create trigger ZABLOKUJ_DZIENNIK before update of nr_dziennika on NAG_DOK "
        "begin select raise(abort, 'dziennik zablokowany'); end");
    auto w = otworz();
    wykonaj(w);
    const ui::MessageRecord box = d.waitMessage();
    EXPECT_TRUE(box.request.text.contains("dziennik zablokowany")) << box.request.text.toStdString();
    d.answer(box, 1);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    // The mark on the year was already updated when the trigger stopped the numbering, so 0 shows
    // that both belong to one transaction.
    EXPECT_EQ(pole("zamkniety_okres"), 0);
    EXPECT_EQ(value("select nr_dziennika from NAG_DOK").toLongLong(), 0);

    // The opening balance and December are marked as done so that the approval gets past its
    // refusals and fails at the journal numbers, which the trigger still blocks.
    sql("update LATA_OBROTOWE set zamkniete_bo = 1, zamkniety_okres = ?", {qlonglong(dn(2026, 12, 2))});
    dokument(dn(2026, 12, 28), 2, {{"100", "700", "1.00"}});
    w = otworz("Zatwierdzanie_roku");
    wykonaj(w);
    d.settle(w);   // the approving call failed: nothing shown, the window stays
    EXPECT_TRUE(d.findWindow("Zatwierdzanie_roku"));
    EXPECT_EQ(pole("status"), 0);
    d.press(w, "?CLOSE");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}

TEST_F(ZamkniecieTest, TheYearIsApprovedWithTheEndReadFromTheDatabase)
{
    dokument(dn(2026, 12, 28), 2, {{"100", "700", "1.00"}});
    // Opens the window, compares the confirmation and answers it, then hands the window back with
    // the server's answer still to come.
    const auto zatwierdz = [&] {
        auto w = otworz("Zatwierdzanie_roku");
        d.press(w, "?B_OK");
        auto q = d.waitMessage();
        EXPECT_EQ(q.request.text, "Bieżący rok obrotowy zostanie zatwierdzony.|Potwierdzasz operację?");
        EXPECT_EQ(q.request.caption, kInfo);
        EXPECT_EQ(q.request.defaultButton, 1);
        d.answer(q, "&Tak");
        return w;
    };
    // The cases build on each other: each one removes the reason of the case before, so their
    // order matters. After the last one only the document's status is left to correct.
    struct Case { std::function<void()> books; QString reason; } refusals[] = {
        {[] {}, "Okres obrotowy :\"Bilans otwarcia\" nie jest zatwierdzony."},
        {[&] { sql("update LATA_OBROTOWE set zamkniete_bo = 1"); }, "Nie wszystkie okresy obrotowe są zamknięte. "},
        {[&] {
             sql("update LATA_OBROTOWE set zamkniety_okres = ?", {qlonglong(dn(2026, 12, 2))});
             sql("update NAG_DOK set status = 1");
         },
         "Nie wszystkie dokumenty w okresie \"BZ\" są zatwierdzone."},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.reason.toStdString());
        c.books();
        zatwierdz();
        expectBox("Nie można zatwierdzić bieżącego roku obrotowego!|" + c.reason, kOstrzBez, rt::Icon::Exclamation);
        EXPECT_TRUE(d.waitThreadEnded(thread));   // a refusal closes the window
        EXPECT_EQ(pole("status"), 0);
    }
    sql("update NAG_DOK set status = 2");

    // a nonzero balance: "&Raport" shows it in period mode and the window stays
    obrot(dn(2026, 12, 28), "201", "3.00", "0");
    obrot(dn(2026, 12, 28), "100", "0", "3.00");
    auto w = zatwierdz();
    d.answer(d.waitMessage(), "&Raport");
    auto k = d.waitWindow("Kontrola_zerowego_salda");
    EXPECT_EQ(d.column(k, "?LIST1"), QStringList{"201"});
    d.press(k, "?BUTTON1");
    d.settle(w);
    EXPECT_TRUE(d.findWindow("Zatwierdzanie_roku"));
    EXPECT_EQ(pole("status"), 0);

    // "&Tak" approves; the working context's end is not the one taken
    DANE_KONIEC_ROKU = dn(2026, 6, 30);
    d.press(w, "?B_OK");
    // The first answer is for the confirmation, the second for the zero-balance question, which
    // comes again because the balance on 201 is still there.
    d.answer(d.waitMessage(), "&Tak");
    d.answer(d.waitMessage(), "&Tak");
    expectBox("Operacja zatwierdzenia bieżącego roku obrotowego została wykonana.", kInfo, rt::Icon::Exclamation);
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(pole("status"), 2);

    w = zatwierdz();
    expectBox("Nie można zatwierdzić bieżącego roku obrotowego!|Bieżący rok obrotowy jest już zatwierdzony.", kOstrzBez,
              rt::Icon::Exclamation);
    EXPECT_TRUE(d.waitThreadEnded(thread));
}

TEST_F(ZamkniecieTest, TheYearApprovalCarriesDay28OfTheLastMonthAndRunsBesideOtherWindows)
{
    // The year ends on 30 June 2016, so the code is 28 June 2016. The global end is set to
    // December to show that it is not used.
    const long r2016 = year(alfa, "2015/16", QDate(2015, 7, 1), QDate(2016, 6, 30));
    DANE_LATA_OBROTOWE = r2016;
    DANE_KONIEC_ROKU = dn(2016, 12, 31);
    // Another window is registered, yet no refusal follows; the closing of a month would stop
    // here.
    rt::DANE_WATKI().add(4242, 0);
    skrypt("SPR_ZAMKNIECIE_ROKU", {"7", "99"});
    auto w = otworz("Zatwierdzanie_roku");
    d.press(w, "?B_OK");
    d.answer(d.waitMessage(), "&Tak");
    d.answer(d.waitMessage(), "&Nie");   // the zero-balance question: the window stays
    d.settle(w);
    d.press(w, "?B_OK");
    d.answer(d.waitMessage(), "&Tak");
    d.settle(w);   // 99: nothing shown, still open
    EXPECT_TRUE(d.findWindow("Zatwierdzanie_roku"));
    // Both calls are checks in mode 1. Neither "&Nie" after code 7 nor the code 99 may lead to
    // mode 0, which approves.
    EXPECT_EQ(wywolania(), (std::vector<std::pair<long, int>>{{dn(2016, 6, 28), 1}, {dn(2016, 6, 28), 1}}));
    rt::DANE_WATKI().removeThread(4242);
    d.press(w, "?CLOSE");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}

TEST_F(ZamkniecieTest, TheServerAnswersFromTheStateOfTheYearAndItsPredecessor)
{
    const long bz = dn(2026, 12, 28);
    const long r2025 = year(alfa, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31));
    // The year's checks answer one reason at a time in a set order: 9 for the year before, then 6
    // for the opening balance, then 2 for months still open. The updates in between remove them
    // one by one.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 1), 9);   // the year before is open
    sql("update LATA_OBROTOWE set status = '2' where id_lata_obrot = ?", {qlonglong(r2025)});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 1), 6);
    sql("update LATA_OBROTOWE set zamkniete_bo = 1, zamkniety_okres = ? where id_lata_obrot = ?",
        {qlonglong(dn(2026, 11, 2)), qlonglong(rok)});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 1), 2);   // December is open
    // Mode 1 is called without the checks and closes December, because November is the last closed
    // month.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 12, 2), 1), 0);
    EXPECT_EQ(pole("zamkniety_okres"), dn(2026, 12, 2));
    // The code 2 belongs to this procedure and means the opening balance is approved; from the
    // year's procedure above the same number means open months.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 1, 1), 3), 2);   // the opening balance is approved
    // Mode 0 approves the year where mode 1 only checks it, so the status changes here for the
    // first time.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 0), 0);
    EXPECT_EQ(pole("status"), 2);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 6, 2), 2), 1);   // an approved year closes every month
    // periods that are none of this year's, and a closing-balance code of another day, fail
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2027, 1, 2), 2), -1);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 3, 15), 2), -1);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", dn(2026, 12, 31), 1), -1);
}

TEST_F(ZamkniecieTest, EachModeAnswersFromTheBooksWhetherCalledAloneOrAfterTheChecks)
{
    const long styczen = dn(2026, 1, 2), bo = dn(2026, 1, 1);
    struct Case {
        const char *name;
        long period;
        std::function<void()> books;
        long checks;            // mode 2 (not called for the opening balance)
        long zeroBalance;       // mode 3
        QStringList rows;       // the "KONTROLA SALDA" rows mode 3 leaves
        long closing;           // mode 1, or 0 for the opening balance
    } cases[] = {
        {"clean books, a controlled account with a debit balance", styczen,
         [&] { dokument(styczen, 2, {{"100", "700", "120.10"}, {"700", "100", "0.10"}, {"201", "100", "70.00"}}); },
         77, 8, {"201=70.00|="}, 0},
        {"a document without lines beside a clean one", styczen,
         [&] {
             // A document without lines has nothing to compare and does not stand in the way, but
             // it does get a journal number: the last check of the loop allows none without one.
             dokument(styczen, 2, {});
             dokument(styczen, 2, {{"100", "700", "1.00"}});
         },
         77, 88, {}, 0},
        {"lines without their turnovers", styczen, [&] { dokument(styczen, 2, {{"100", "700", "10.00"}}, true); }, 5, 88, {}, 5},
        {"a credit turnover one grosz over", styczen,
         [&] {
             // Account 700 shows 10.01 against 10.00 in the lines. Mode 3 still answers 88,
             // because it looks at controlled accounts and not at the lines.
             dokument(styczen, 2, {{"100", "700", "10.00"}});
             obrot(styczen, "700", "0", "0.01");
         },
         5, 88, {}, 5},
        {"a turnover of an account without lines", styczen,
         [&] {
             // The turnover has no line behind it, hence 5; as 202-1 is a controlled account its
             // 1.00 is also reported as a balance, hence 8.
             dokument(styczen, 2, {{"100", "700", "10.00"}});
             obrot(styczen, "202-1", "1.00", "0");
         },
         5, 8, {"202-1=1.00|="}, 5},
        {"a zero turnover of an account without lines", styczen,
         [&] {
             // A row of zeros equals having no row: account 999 has no line and is not in the
             // fixture's chart, but nothing differs.
             dokument(styczen, 2, {{"100", "700", "10.00"}});
             obrot(styczen, "999", "0", "0");
         },
         77, 88, {}, 0},
        {"an account's turnover split between entered and approved documents", styczen,
         [&] {
             // Turnovers of both kinds are added before they are compared: 4.00 registered and
             // 6.00 approved make the line's 10.00.
             dokument(styczen, 2, {{"100", "700", "10.00"}}, true);
             obrot(styczen, "100", "4.00", "0", 1);
             obrot(styczen, "100", "6.00", "0", 2);
             obrot(styczen, "700", "0", "10.00", 2);
         },
         77, 88, {}, 0},
        {"grosze summed exactly: 0.10 and 0.20 against 0.30", styczen,
         [&] {
             // The amounts are stored as binary fractions, and 0.1 + 0.2 gives 0.30000000000000004
             // in them. Compared without going to whole grosze, this would look like a difference.
             const long doc = dokument(styczen, 2, {}, true);
             linia(doc, "100", 0.1, "700", 0.1);
             linia(doc, "100", 0.2, "700", 0.2);
             obrot(styczen, "100", "0.30", "0");
             obrot(styczen, "700", "0", "0.30");
         },
         77, 88, {}, 0},
        {"a line posting one side only", styczen, [&] { dokument(styczen, 2, {{"100", "", "10.00"}}); }, 6, 88, {}, 6},
        {"a correction with negative amounts", styczen, [&] { dokument(styczen, 2, {{"201", "100", "-5.00"}}); }, 77, 8,
         {"=|201=5.00"}, 0},
        {"both controlled accounts, one each side", styczen, [&] { dokument(styczen, 2, {{"201", "202-1", "1234.56"}}); }, 77, 8,
         {"=|202-1=1234.56", "201=1234.56|="}, 0},
        {"an amount stored as text with a decimal comma", styczen,
         [&] {
             // The lines' amount "12,50" has to be read as 12.50 and match the turnovers, which
             // are stored with a decimal point.
             const long doc = dokument(styczen, 2, {}, true);
             linia(doc, "100", QStringLiteral("12,50"), "700", QStringLiteral("12,50"));
             obrot(styczen, "100", "12.50", "0");
             obrot(styczen, "700", "0", "12.50");
         },
         77, 88, {}, 0},
        {"a document not approved", styczen, [&] { dokument(styczen, 1, {{"100", "700", "10.00"}}); }, 4, 4, {}, 4},
        {"the opening balance, clean", bo, [&] { dokument(bo, 2, {{"202-1", "100", "3.00"}}); }, 0, 8, {"202-1=3.00|="}, 0},
        {"the opening balance without its turnovers", bo, [&] { dokument(bo, 2, {{"100", "700", "3.00"}}, true); }, 0, 5, {}, 5},
        {"the opening balance posting one side", bo, [&] { dokument(bo, 2, {{"100", "", "3.00"}}); }, 0, 6, {}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The opening balance is closed by mode 0 and a month by mode 1; mode 2 is skipped for the
        // former below.
        const int closingMode = c.period == bo ? 0 : 1;
        // the closing called alone answers what it answers after the checks
        oczysc();
        // The first pass closes without any check before it and keeps the journal numbers. The
        // books are then built again in the same way for the second pass.
        c.books();
        EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", c.period, closingMode), c.closing);
        const std::vector<long long> alone = dziennik();
        oczysc();
        c.books();
        if (c.period != bo) {
            EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", c.period, 2), c.checks);
        }
        EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", c.period, 3), c.zeroBalance);
        // Rows are compared even when the answer is a refusal: with 4, 5 or 6 none may be written.
        // A debit of -5.00 on 201 is expected as a credit of 5.00.
        EXPECT_EQ(saldaKontroli(), c.rows);
        EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", c.period, closingMode), c.closing);
        EXPECT_EQ(dziennik(), alone);
        const bool closed = c.closing == 0;
        // A month leaves its own code in the year and the opening balance leaves 1 in its own
        // column; after a refusal either column stays 0.
        EXPECT_EQ(pole(c.period == bo ? "zamkniete_bo" : "zamkniety_okres"), closed ? (c.period == bo ? 1 : c.period) : 0);
        // Numbering is all or nothing: after a closing no document is left at 0, after a refusal
        // every one still is.
        EXPECT_EQ(count("NAG_DOK", "nr_dziennika = 0"), closed ? 0 : count("NAG_DOK"));
    }
}

TEST_F(ZamkniecieTest, TheClosingAnswersFromTheBooksAsTheyAreWhateverChangedThemSinceTheChecks)
{
    const long styczen = dn(2026, 1, 2), bo = dn(2026, 1, 1);
    const auto checks = [&] { return kod("SPR_ZAMKNIECIE_OKRESU", styczen, 2); };
    // `clean` leaves 70.00 on the controlled account 201, so mode 3 has a row to write; `bare` has
    // lines without turnovers, so the checks answer 5.
    const auto clean = [&] { dokument(styczen, 2, {{"100", "700", "10.00"}, {"201", "100", "70.00"}}); };
    const auto bare = [&] { dokument(styczen, 2, {{"100", "700", "10.00"}}, true); };
    struct Case {
        const char *name;
        std::function<void()> books;
        // `checked` is the answer expected from this first call, `between` changes the books after
        // it, and `closing` is what mode 1 must answer from their state at that moment.
        std::function<long()> checks;
        long checked;
        std::function<void()> between;
        long closing;
    } cases[] = {
        {"nothing changed", clean, checks, 77, [] {}, 0},
        {"the zero-balance check in between", clean, checks, 77, [&] { EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 3), 8); }, 0},
        {"a line changed on the same connection", clean, checks, 77, [&] { sql("update POZ_DOK set kwota_wn = 11 where konto_wn = '100'"); },
         5},
        {"a line changed by another connection", clean, checks, 77,
         [&] {
             // The change is made from a second thread so that it goes through that thread's
             // connection, which is closed there. It is joined first, so the closing sees the
             // committed 11 against a turnover of 10.00.
             std::thread other([] {
                 db::execute("update POZ_DOK set kwota_wn = 11 where konto_wn = '100'");
                 db::Connection::closeThreadConnection();
             });
             other.join();
         },
         5},
        {"the turnovers posted after the checks", bare, checks, 5,
         [&] {
             // The checks answered 5, but with these turnovers the books agree, so the closing
             // must give 0 and not the earlier refusal.
             obrot(styczen, "100", "10.00", "0");
             obrot(styczen, "700", "0", "10.00");
         },
         0},
        {"a line of the caller's transaction rolled back", clean,
         [&] {
             long answer = 0;
             (void)db::inTransaction([&] {
                 // The extra line of 1.00 has no turnover, so the check inside the transaction
                 // answers 5. The failure returned at the end undoes the line, and the closing
                 // outside must find the books in order.
                 const long doc = long(value("select max(id_nag_dok) from NAG_DOK").toLongLong());
                 linia(doc, "100", 1, "700", 1);
                 answer = checks();
                 return db::Result::failure(QString());   // the caller's transaction is rolled back
             });
             return answer;
         },
         5, [] {}, 0},
        {"the zero-balance rows' trigger changing a line",
         [&] {
             clean();
             // Mode 3 writes a row for 201 and so fires the trigger, which raises the debit line
             // of account 100 from 10.00 to 11.00. The closing then differs from the turnovers and
             // answers 5.
             sql("create trigger KOMUNIKAT_ZMIENIA_ZAPISY after insert on KOMUNIKAT "
                 "begin update POZ_DOK set kwota_wn = kwota_wn + 1 where konto_wn = '100'; end");
         },
         checks, 77, [&] { EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 3), 8); }, 5},
        {"the lines' table made anew", bare, checks, 5,
         [&] {
             // The new table is empty and `bare` posted no turnovers, so both sides are empty and
             // the closing passes, though the earlier table gave 5.
             sql("drop table POZ_DOK");
             sql("create table POZ_DOK (id_poz_dok integer primary key, id_nag_dok integer not null, nr_poz_dok integer not null default 0, "
                 "konto_wn varchar(60) not null default '', konto_ma varchar(60) not null default '', "
                 "kwota_wn decimal(15,2) not null default 0, kwota_ma decimal(15,2) not null default 0)");
         },
         0},
        {"the opening balance checked, the month not", [&] {
             // January has lines without turnovers while the opening balance is in order. A good
             // answer for the one period must not be taken for the other.
             bare();
             dokument(bo, 2, {{"100", "700", "3.00"}});
         },
         [&] { return kod("SPR_ZAMKNIECIE_OKRESU", bo, 3); }, 88, [] {}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        oczysc();
        c.books();
        // The expected closing holds whatever this call answered; the call is there to give a
        // remembered result the chance to be wrongly reused.
        EXPECT_EQ(c.checks(), c.checked);
        c.between();
        EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 1), c.closing);
        EXPECT_EQ(pole("zamkniety_okres"), c.closing == 0 ? styczen : 0);
    }
}

TEST_F(ZamkniecieTest, TheJournalNumbersFollowTheYearsLastByPostingDateRecordNumberAndId)
{
    const long styczen = dn(2026, 1, 2), bo = dn(2026, 1, 1), bz = dn(2026, 12, 28);
    const long r2025 = year(alfa, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31));
    // The year before has to be approved, or the year's approval at the end of the test would be
    // refused with 9.
    sql("update LATA_OBROTOWE set status = '2' where id_lata_obrot = ?", {qlonglong(r2025)});
    // another year's journal goes on by itself
    sql("insert into NAG_DOK (id_firmy, id_lata_obrot, data_okresu, status, nr_dziennika) values (?, ?, ?, 2, 50)",
        {qlonglong(alfa), qlonglong(r2025), qlonglong(dn(2025, 3, 2))});
    dokument(bo, 2, {{"100", "700", "1.00"}});
    dokument(bo, 2, {{"100", "700", "2.00"}});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", bo, 0), 0);
    // The first number is the document of 2025, which has the lowest id. The 50 does not count for
    // 2026, whose numbers begin at 1.
    EXPECT_EQ(dziennik(), (std::vector<long long>{50, 1, 2}));

    // January: posting dates out of order, two alike told by their record
    // numbers, two alike in both told by their ids, one numbered by hand
    const long a = dokument(styczen, 2, {{"100", "700", "1.00"}});
    const long b = dokument(styczen, 2, {{"100", "700", "1.00"}});
    const long c = dokument(styczen, 2, {});
    const long e = dokument(styczen, 2, {{"100", "700", "1.00"}});
    const long f = dokument(styczen, 2, {{"100", "700", "1.00"}});
    const long g = dokument(styczen, 2, {{"100", "700", "1.00"}});
    // Gives a document its posting date, record number and journal number after it was created, so
    // the three can disagree with the order of the ids.
    const auto set = [&](long id, long day, long record, long journal) {
        sql("update NAG_DOK set data_biezaca = ?, nr_ewid_dok = ?, nr_dziennika = ? where id_nag_dok = ?",
            {qlonglong(day), qlonglong(record), qlonglong(journal), qlonglong(id)});
    };
    set(a, dn(2026, 1, 20), 1, 0);
    set(b, dn(2026, 1, 5), 9, 0);
    set(c, dn(2026, 1, 5), 3, 0);
    set(e, dn(2026, 1, 7), 4, 0);
    set(f, dn(2026, 1, 7), 4, 0);
    set(g, dn(2026, 1, 31), 2, 7);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 2), 77);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 3), 88);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", styczen, 1), 0);
    // The highest number of the year is the 7 set by hand on g, so numbering goes on from 8: c (5
    // January, record 3), b (5 January, record 9), e and f (7 January, alike, by id), then a (20
    // January) with 12. A number already given is kept.
    EXPECT_EQ(dziennik(), (std::vector<long long>{50, 1, 2, 12, 9, 8, 10, 11, 7}));

    // the year's approval numbers the closing balance's documents after them
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(dn(2026, 12, 2)), qlonglong(rok)});
    const long z1 = dokument(bz, 2, {{"700", "100", "1.00"}});
    const long z2 = dokument(bz, 2, {{"201", "100", "4.00"}});
    set(z1, bz, 2, 0);
    set(z2, bz, 1, 0);
    // Account 201 has 4.00 from the closing balance, so the check answers 7, the code for a
    // balance that is not zero.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 1), 7);
    // over the whole year: 201 from the closing balance alone
    EXPECT_EQ(saldaKontroli(), QStringList{"201=4.00|="});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 0), 0);
    EXPECT_EQ(pole("status"), 2);
    // z2 has the lower record number and gets 13, z1 gets 14, although z1 was created first.
    EXPECT_EQ(dziennik(), (std::vector<long long>{50, 1, 2, 12, 9, 8, 10, 11, 7, 14, 13}));
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", bz, 1), 1);
}

TEST_F(ZamkniecieTest, TheYearsZeroBalanceCoversEveryPeriodFromTheOpeningBalanceOn)
{
    sql("update LATA_OBROTOWE set zamkniete_bo = 1, zamkniety_okres = ? where id_lata_obrot = ?",
        {qlonglong(dn(2026, 12, 2)), qlonglong(rok)});
    // Over the whole year 201 has 10.00 of debit against 4.00 and 6.00 of credit, and 202-1 has
    // 0.10 on both sides, so both end at zero. Leaving out any of the three periods would show a
    // balance.
    dokument(dn(2026, 1, 1), 2, {{"201", "100", "10.00"}, {"100", "202-1", "0.10"}});
    dokument(dn(2026, 3, 2), 2, {{"100", "201", "4.00"}, {"202-1", "100", "0.10"}});
    dokument(dn(2026, 12, 28), 2, {{"100", "201", "6.00"}});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", dn(2026, 12, 28), 1), 77);
    EXPECT_EQ(saldaKontroli(), QStringList{});
    // a month's zero balance counts from the opening balance to its end
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 3, 2), 3), 1);   // closed: refused before the balances
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(dn(2026, 2, 2)), qlonglong(rok)});
    // February is now the last closed month, so March can be checked: 10.00 - 4.00 leaves 6.00 on
    // 201, as the closing balance's credit is not counted yet.
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", dn(2026, 3, 2), 3), 8);
    EXPECT_EQ(saldaKontroli(), QStringList{"201=6.00|="});
    dokument(dn(2026, 12, 28), 2, {{"202-1", "100", "9.99"}});
    // December has to be marked closed again, or the approval would stop at its open months before
    // reaching the balances.
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(dn(2026, 12, 2)), qlonglong(rok)});
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_ROKU", dn(2026, 12, 28), 1), 7);
    EXPECT_EQ(saldaKontroli(), QStringList{"202-1=9.99|="});
}

TEST_F(ZamkniecieTest, TheZeroBalanceTakesDamagedTurnoversAsTheDatabasesSumDoes)
{
    const long marzec = dn(2026, 3, 2);
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(dn(2026, 2, 2)), qlonglong(rok)});
    // Stores a row exactly as given, without adding to an existing one as obrot() does, so texts
    // and fractions of a grosz reach the table.
    const auto turnover = [&](long period, const char *konto, const QVariant &wn, const QVariant &ma, int status) {
        sql("insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) values (?, ?, ?, ?, ?, ?, ?)",
            {qlonglong(alfa), qlonglong(rok), QString::fromLatin1(konto), qlonglong(period), status, wn, ma});
    };
    // 201: a text that is no number beside whole amounts of both kinds of document
    turnover(marzec, "201", QStringLiteral("5,00"), 0, 1);
    // For 201 the expected 6.25 is 7 - 2 + 1.25: the text "5,00" adds nothing, while "1.25" counts
    // as a number. In document lines a decimal comma is read as an amount; here it is not.
    turnover(marzec, "201", 7, 2, 2);
    turnover(dn(2026, 1, 1), "201", QStringLiteral("1.25"), 0, 2);
    // 202-1: fractions of a grosz that add up to more than one
    turnover(dn(2026, 2, 2), "202-1", 0, 0.004, 1);
    // The credits add up to 0.0129 and the debit is 0.001, so 0.0119 remains and is shown as 0.01.
    // Rounding each row first would give zero and no row at all.
    turnover(marzec, "202-1", 0, 0.004, 2);
    turnover(marzec, "202-1", 0.001, 0.0049, 1);
    // after the period, and an account without the control
    turnover(dn(2026, 4, 2), "201", 100, 0, 2);
    // Neither row may change the result: the April turnover lies after the period, and account 100
    // has no control.
    turnover(marzec, "100", 9, 0, 2);
    EXPECT_EQ(kod("SPR_ZAMKNIECIE_OKRESU", marzec, 3), 8);
    EXPECT_EQ(saldaKontroli(), (QStringList{"=|202-1=0.01", "201=6.25|="}));
}

TEST_F(ZamkniecieTest, WithoutAYearTheClosingWindowsCloseAtOnce)
{
    DANE_LATA_OBROTOWE = 0;
    for (const char *p : {"Zamykanie_okresu", "Zatwierdzenie_BO"}) {
        // No window is waited for, because without a year the procedure ends by itself; the check
        // after the loop makes sure that it also says nothing.
        const int t = d.start(p);
        EXPECT_TRUE(d.waitThreadEnded(t)) << p;
    }
    EXPECT_TRUE(d.noMessagePending());
}

} // namespace
