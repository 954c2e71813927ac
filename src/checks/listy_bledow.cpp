/*
 * Holds the findings of the check windows for each thread and supplies the helpers that fill, cut,
 * sort and mark them. A window calls ustawBiezace() on its pair of lists, and biezaceListy() then
 * leads the readers on that thread to that pair until its destructor puts the earlier one back.
 * Server findings come in through czytajKomunikaty(), and the marks set on the document rows go
 * back through wyslijZnaczniki() into the same table. Pairs on one thread have to go in the
 * reverse order of becoming current, since each remembers just its predecessor.
 */
#include "listy_bledow.h"

#include <libs/printlib1/prn_raport.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/locale.h"
#include "runtime/message.h"

#include <algorithm>

namespace checks {
namespace {

thread_local ListyBledow *t_biezace = nullptr;

ListyBledow &pustePary()
{
    // a thread without a check window prints nothing rather than another
    // window's findings
    thread_local ListyBledow puste;
    return puste;
}

} // namespace

bool sortujZapisy(std::vector<BledneZapisy> &zapisy, const std::vector<KluczeSortu> &wybory, int choice)
{
    if (choice < 1 || choice > int(wybory.size()))
        return false;
    const KluczeSortu &k = wybory[size_t(choice - 1)];
    // The first key on which two rows differ decides. Rows equal on all keys must give false, or
    // the comparison would not be the strict ordering that stable_sort requires.
    std::stable_sort(zapisy.begin(), zapisy.end(), [&k](const BledneZapisy &a, const BledneZapisy &b) {
        for (auto pole : k)
            if (const int r = rt::locale::compare(a.*pole, b.*pole))
                return r < 0;
        return false;
    });
    return true;
}

void BledneZapisy::przytnij()
{
    for (QString *p : {&POLE1, &POLE2, &POLE3, &POLE4, &POLE5, &POLE7, &POLE8, &POLE9, &POLE10})
        *p = cstring(*p, 51);
    POLE6 = cstring(POLE6, 101);
    POLE11 = cstring(POLE11, 61);
}

void BledneDokumenty::przytnij()
{
    // A CSTRING keeps one character fewer than its number, a STRING the full number: 31 leaves 30
    // characters here, while the side and the currency keep 2 and 3.
    TEKST1 = cstring(TEKST1, 31);
    TEKST3 = TEKST3.left(2);
    TEKST6 = TEKST6.left(3);
    TEKST7 = cstring(TEKST7, 61);
    TEKST8 = cstring(TEKST8, 61);
}

ListyBledow::ListyBledow() = default;

ListyBledow::~ListyBledow()
{
    // The thread's pointer is put back only if it still points here; a pair that never became
    // current leaves it alone.
    if (m_current && t_biezace == this)
        t_biezace = m_outer;
}

void ListyBledow::ustawBiezace()
{
    // A second call must not store this pair as its own predecessor, or the destructor would put
    // back a pointer to the object being destroyed.
    if (t_biezace == this)
        return;
    m_outer = t_biezace;
    t_biezace = this;
    m_current = true;
}

void ListyBledow::przelaczZnacznik(int row)
{
    if (row < 1 || row > int(BLEDNE_DOKUMENTY.size()))
        return;
    BledneDokumenty &biezacy = BLEDNE_DOKUMENTY[size_t(row - 1)];
    // The new mark is worked out once, before the loop, because the loop also changes the chosen
    // row. Rows with the same ID that carried different marks before all end up with this one.
    const std::uint8_t nowy = biezacy.IKON1 == kNieZaznaczony ? kZaznaczony : kNieZaznaczony;
    const long id = biezacy.ID;
    for (BledneDokumenty &r : BLEDNE_DOKUMENTY)
        if (r.ID == id)
            r.IKON1 = nowy;
}

void ListyBledow::zaznaczWszystkie(bool zaznacz)
{
    for (BledneDokumenty &r : BLEDNE_DOKUMENTY)
        r.IKON1 = zaznacz ? kZaznaczony : kNieZaznaczony;
}

bool ListyBledow::wyslijZnaczniki(const QString &caption)
{
    auto ostrzez = [&](const QString &text) {
        rt::Message(text, caption, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
    };
    const qlonglong uzytkownik = DANE_ID_UZYTKOWNIKA_NR.get();
    // Rows left from an earlier sending are removed first, so that the table reflects the present
    // marks and not a mixture of both.
    EXECSQL(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"), {uzytkownik, kKontekstNpr});
    if (ERRORCODE())
        ostrzez(FILEERROR());
    bool zaznaczone = false;
    for (const BledneDokumenty &r : BLEDNE_DOKUMENTY) {
        if (r.IKON1 != kZaznaczony)
            continue;
        // Set before the insert, so the result tells that something was marked, not that it was
        // stored.
        zaznaczone = true;
        EXECSQL(QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, ?, ?)"),
                {uzytkownik, kKontekstNpr, QString::number(r.ID)});
        if (ERRORCODE())
            ostrzez(FILEERROR());
    }
    return zaznaczone;
}

ListyBledow &biezaceListy() { return t_biezace ? *t_biezace : pustePary(); }
const std::vector<BledneZapisy> &BLEDNE_ZAPISY() { return biezaceListy().BLEDNE_ZAPISY; }
const std::vector<BledneDokumenty> &BLEDNE_DOKUMENTY() { return biezaceListy().BLEDNE_DOKUMENTY; }

// A width of 0 gives an empty text: without the lower bound, left() would get -1 and return the
// whole text.
QString cstring(const QString &text, int n) { return text.left(std::max(0, n - 1)); }

std::pair<QString, QString> rozdziel(const QString &text, int width1, int width2)
{
    // Only the first "!" separates; later ones stay in the second value. Blanks go before the cut,
    // so they use up no width: " A1 !B!C" gives "A1" and "B!C".
    const qsizetype bang = text.indexOf(QLatin1Char('!'));
    const QString first = bang < 0 ? text : text.left(bang);
    const QString second = bang < 0 ? QString() : text.mid(bang + 1);
    return {first.trimmed().left(width1), second.trimmed().left(width2)};
}

QString dataD6(long day) { return coredata::dayText(day); }

QString kwotaN14(const db::Decimal &amount) { return admin::saldoText(amount.toString()); }

QString numerN14(long number)
{
    QString whole = QString::number(number < 0 ? -qlonglong(number) : qlonglong(number));
    // Blanks go in from the right so that the positions still to come stay valid: 1234567 gets one
    // at 4, then at 1, and becomes "1 234 567". The sign is added afterwards so that it is not
    // counted as a digit.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    return ((number < 0 ? QStringLiteral("-") : QString()) + whole).rightJustified(14);
}

QString okresMR(long periodCode)
{
    const QDate d = coredata::fromDayNumber(periodCode);
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1-%2").arg(d.month()).arg(d.year());
}

long dzienZTekstu(const QString &text)
{
    bool ok = false;
    const db::Decimal d = db::Decimal::fromString(text.trimmed(), &ok);
    return ok ? long(d.toLongLong()) : 0;
}

bool PytanieOBlok::poWierszu()
{
    // With an interval of 100, the 200th row brings m_wBloku to 100 while m_blok is 2, so the
    // question names 200. On "&Nie" the counters stay as they are, and wierszy() still gives 200.
    if (++m_wBloku < m_interval)
        return true;
    const long liczba = long(m_wBloku) * m_blok;
    const int odp = rt::Message(QStringLiteral("Liczba znalezionych zapisów wynosi: %1.|Czy chcesz szukać dalej?").arg(liczba),
                                QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 1);
    if (odp == 2)
        return false;
    m_wBloku = 0;
    ++m_blok;
    return true;
}

bool czytajKomunikaty(long uzytkownik, const QString &kontekst, const std::function<bool(const Komunikat &)> &wiersz,
                      QString &blad)
{
    const db::Result r = db::execute(
        QStringLiteral("select id_komunikatu, id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7 "
                       "from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"),
        {qlonglong(uzytkownik), kontekst});
    if (!r.ok) {
        blad = r.error;
        return false;
    }
    for (const db::ResultRow &row : r.rows) {
        Komunikat k;
        k.ID_KOMUNIKATU = long(row.value(0).toLongLong());
        k.ID_UZYTKOWNIKA = long(row.value(1).toLongLong());
        k.KONTEKST = row.value(2).toString();
        // The seven texts start at column 3 of the select, so the order of its column list must be
        // kept.
        for (int i = 0; i < 7; ++i)
            k.TEKST[size_t(i)] = coredata::cellText(row.value(3 + i));
        if (!wiersz(k))
            break;
    }
    // A reading stopped by the callback also counts as success; `blad` is written only when the
    // query fails.
    return true;
}

} // namespace checks
