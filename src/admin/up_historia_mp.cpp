/*
 * Maintains single rows of FK_FIRMA_MP, either by a direct delete or through a form run by
 * Up_Historia_MP. Setup fills the form with defaults or, for a correction, with the stored row;
 * the save button leads to Zapisz, which checks the quarter and year, turns them into a day
 * number, looks for another row of the same period and then writes. The outcome travels back
 * through wynik. The company is taken from the shared ID_NOWEJ_FIRMY, so that value must be set
 * before a save.
 */
#include "admin.h"
#include "historia_mp.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// One closed quarter of the small-taxpayer history: added, changed, or
// deleted at once without a window. A company has one row per quarter end.

namespace admin {

namespace {

// Up_Historia_MP compares its akcja argument with these codes, so callers must pass the same
// numbers.
constexpr int kDodaj = 0, kPopraw = 1, kUsun = 2;

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(naglowekHistoriiMP(), 240, 90);
    auto &k = d.controls;
    k.push_back(rt::control("?NAGLOWEK", rt::Ctl::String, naglowekHistoriiMP()));
    k.push_back(rt::control("?L_MP", rt::Ctl::Option));
    k.back().from = QStringList{QStringLiteral("1"), QStringLiteral("0")};
    k.push_back(rt::control("?RADIO_MP", rt::Ctl::Radio, QStringLiteral("Mały podatnik"), "?L_MP"));
    k.push_back(rt::control("?RADIO_NIE_MP", rt::Ctl::Radio, QStringLiteral("firma nie będąca małym podatnikiem"), "?L_MP"));
    // the period reads as one sentence: "do [I II III IV] kwartału [rok] włącznie"
    k.push_back(rt::control("?G_OKRES", rt::Ctl::Group));
    // The returned pointer refers to the last element of the control list, so it has to be used
    // before the next push_back, which may move the elements.
    auto onLine = [&](const char *id, rt::Ctl type, const QString &text, QRect at, const char *parent = "?G_OKRES") {
        rt::ControlDecl c = rt::control(QString::fromLatin1(id), type, text, at);
        c.parent = QString::fromLatin1(parent);
        k.push_back(c);
        return &k.back();
    };
    onLine("?PROMPT_DO", rt::Ctl::Prompt, QStringLiteral("do"), QRect(0, 3, 12, 10));
    onLine("?L_KWARTAL", rt::Ctl::Option, {}, QRect(14, 0, 100, 15))->from =
        QStringList{QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("12")};
    // The radios start at 14, 39, 64 and 89. The last one ends at 113, just inside the option box,
    // which spans 14 to 114.
    int x = 14;
    for (const char *q : {"I", "II", "III", "IV"}) {
        rt::ControlDecl c = rt::control(QStringLiteral("?RADIO_KW_") + QString::fromLatin1(q), rt::Ctl::Radio, QString::fromLatin1(q),
                                        QRect(x, 2, 24, 11));
        c.parent = QStringLiteral("?L_KWARTAL");
        k.push_back(c);
        x += 25;
    }
    onLine("?PROMPT_KWARTALU", rt::Ctl::Prompt, QStringLiteral("kwartału"), QRect(117, 3, 34, 10));
    onLine("?L_ROK", rt::Ctl::Spin, {}, QRect(156, 1, 36, 13))->picture = QStringLiteral("@n4");
    onLine("?PROMPT_WLACZNIE", rt::Ctl::Prompt, QStringLiteral("włącznie"), QRect(196, 3, 40, 10));
    k.push_back(rt::control("?HINT_ZAPISZ", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_ZAPISZ", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_ZAMKNIJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ZAMKNIJ", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

// The last day of the quarter that ends with `miesiac` of `rok`.
long koniecKwartalu(int miesiac, int rok)
{
    // Stepping back one day from the first of the next month avoids a table of month lengths: 6
    // and 2023 give 1 July 2023, then 30 June. December has no month 13, so it starts from 1
    // January of the following year.
    const QDate pierwszy = miesiac == 12 ? QDate(rok + 1, 1, 1) : QDate(rok, miesiac + 1, 1);
    return coredata::toDayNumber(pierwszy.addDays(-1));
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow(int akcja, long id)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Up_Historia_MP"), QStringLiteral("?B_ZAMKNIJ")), declaration()),
          m_akcja(akcja), m_id(id)
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

    // Day number of the saved quarter end; it stays 0 when the form closes without a successful
    // write.
    long wynik = 0;

private:
    void Zapisz();

    int m_akcja;
    // Key of the row being corrected; Zapisz does not use it when adding.
    long m_id;
};

rt::Level ThisWindow::Setup()
{
    const int naglowek = ctl(QStringLiteral("?NAGLOWEK"));
    STRSTYLTOOLBAR(naglowek);
    window->setFontStyle(naglowek, 700);
    const QString akcja = m_akcja == kDodaj ? QStringLiteral(" \\ Dodaj") : QStringLiteral(" \\ Popraw");
    window->setTitle(naglowekHistoriiMP() + akcja);
    window->setValue(naglowek, naglowekHistoriiMP() + akcja);
    // Defaults for a new row, also kept when a correction finds no row or no valid date: not a
    // small taxpayer, first quarter, current year.
    long mp = 0;
    QString kwartal = QStringLiteral("3");
    int rok = QDate::currentDate().year();
    if (m_akcja == kPopraw) {
        EXECVAX(QStringLiteral("select data_do, mp from FK_FIRMA_MP where ID_FK_FIRMA_MP = ?"), {qlonglong(m_id)});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        else if (NEXT(VAX_FK)) {
            const QDate d = coredata::fromDayNumber(long(VAX_FK.num(1).toLongLong()));
            mp = long(VAX_FK.num(2).toLongLong());
            if (d.isValid()) {
                rok = d.year();
                // The stored date is a quarter end, so its month is already one of the option
                // values: 30 September gives "9".
                kwartal = QString::number(d.month());
            }
        }
    }
    window->setValue(ctl(QStringLiteral("?L_MP")), QString::number(mp == 1 ? 1 : 0));
    window->setValue(ctl(QStringLiteral("?L_KWARTAL")), kwartal);
    window->setValue(ctl(QStringLiteral("?L_ROK")), rok);
    FIRSTFIELD = ctl(QStringLiteral("?L_MP"));
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeAccepted()
{
    // Saving is handled entirely here and skips the base class, so after a refused save the form
    // is still open; Zapisz itself closes it on success.
    if (field() == ctl(QStringLiteral("?B_ZAPISZ"))) {
        Zapisz();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::Zapisz()
{
    const int mp = window->valueText(ctl(QStringLiteral("?L_MP"))).toInt() == 1 ? 1 : 0;
    const int miesiac = window->valueText(ctl(QStringLiteral("?L_KWARTAL"))).toInt();
    const int rok = window->valueText(ctl(QStringLiteral("?L_ROK"))).toInt();
    // The lower bound on the month is needed besides the remainder test: an unreadable value
    // converts to 0, and 0 % 3 is 0 as well.
    if (miesiac % 3 != 0 || miesiac < 3 || miesiac > 12 || rok < 1801 || rok > 9999) {
        MSG_INF(QStringLiteral("Proszę podać kwartał i rok."));
        return;
    }
    const long dataDo = koniecKwartalu(miesiac, rok);
    const qlonglong firma = ID_NOWEJ_FIRMY.get();
    // The row being corrected is left out of the search, otherwise saving it with its period
    // unchanged would collide with itself. A new row has no key yet, so 0 is passed instead.
    const QString probe = FUNCVAY(
        QStringLiteral("select 1 from FK_FIRMA_MP where id_firmy = ? and data_do = ? and ID_FK_FIRMA_MP <> ?"),
        {firma, qlonglong(dataDo), qlonglong(m_akcja == kPopraw ? m_id : 0)});
    if (probe.trimmed() == QLatin1String("1")) {
        MSG_INF(QStringLiteral("Istnieje już zapis dla wybranego okresu."));
        return;
    }
    const db::Result r = m_akcja == kDodaj
        ? db::execute(QStringLiteral("insert into FK_FIRMA_MP (id_firmy, data_do, mp) values (?, ?, ?)"), {firma, qlonglong(dataDo), mp})
        : db::execute(QStringLiteral("update FK_FIRMA_MP set mp = ?, data_do = ? where ID_FK_FIRMA_MP = ?"),
                      {mp, qlonglong(dataDo), qlonglong(m_id)});
    // a refused write or a period deleted meanwhile: the form keeps what was chosen
    QString error;
    if (!wierszZmieniony(r, QStringLiteral("Tego okresu nie ma już w bazie danych (mógł go usunąć inny użytkownik)."), error)) {
        MSG_OST(bladZapisu(error));
        return;
    }
    // Set before closing, because Up_Historia_MP reads it as soon as Run returns.
    wynik = dataDo;
    Close();
}

} // namespace

long Up_Historia_MP(std::uint8_t akcja, long id)
{
    if (akcja == kUsun) {
        EXECVAX(QStringLiteral("delete from FK_FIRMA_MP where ID_FK_FIRMA_MP = ?"), {qlonglong(id)});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        // A delete has no quarter to hand back, so the result here is a plain 1 and not a day
        // number.
        return 1;
    }
    ThisWindow w(akcja, id);
    w.Run();
    return w.wynik;
}

} // namespace admin
