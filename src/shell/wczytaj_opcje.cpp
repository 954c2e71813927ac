/*
 * Loads the user's and the company's options from the database into shared globals, then fits the
 * frame to them and runs the VAT and declaration loaders. The load routine fixes the order: user
 * settings, company parameters, the shared settlements, the company record, and only then the
 * frame's wallpaper and margins item. The margins item depends on a flag the user settings fill,
 * so it can't move ahead of them. Without a frame the globals are loaded all the same and just the
 * frame's own steps are skipped.
 */
#include "main.h"
#include "frame_windows.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/utility/utility.h>

#include "runtime/locale.h"
#include "runtime/standins.h"
#include "runtime/text.h"

#include <db/statement.h>

#include <QHash>

#include <atomic>

namespace shell {
namespace {

// Holds 1280 until setScreenWidth is called, which makes Ustaw_tapete choose the 1280 picture.
// Atomic, so it may be read and set from different threads.
std::atomic<int> g_screenWidth{1280};

// Stored option words are compared without regard to case; trailing blanks
// do not count.
QString word(const QString &value)
{
    // "tak  " becomes "TAK", so the words compared with the result must be written in capitals.
    return rt::locale::upper(rt::withoutTrailingBlanks(value));
}

struct CompanyOption {
    bool failed = false;
    QString value;
};

// Looks the option up for the current company and accounting year. Only kErrServer marks it as
// failed, after telling the user; an option that isn't stored is no failure.
CompanyOption companyOption(long option)
{
    CompanyOption o;
    o.value = FUNCVAY(QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE with (NOLOCK) "
                                     "where id_firmy = ? AND id_lata_obrot = ? AND id_opcje = ?"),
                      {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(option)});
    if (ERRORCODE() == kErrServer) {
        o.failed = true;
        MSG_OST(FILEERROR());
    }
    return o;
}

// A number as the margins are kept: a sign maybe, digits, maybe a point and
// digits, blanks around it.
bool isPlainNumber(const QString &text)
{
    // "-12.5" and " 7 " pass; "12.", ".5", "1,5" and the empty text don't.
    const QString v = text.trimmed();
    int i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    auto digits = [&] {
        const int from = i;
        while (i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'))
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    // The comma steps over the point first, then asks for at least one digit behind it.
    if (i < v.size() && v[i] == QLatin1Char('.') && (++i, !digits()))
        return false;
    return i == v.size();
}

// The margins are the user's, whichever company holds a numeric value.
long margin(long option)
{
    EXECVAX(QStringLiteral("select nazwa_wartosci from OPCJE_UZYTKOWNIKA with (NOLOCK) "
                           "where id_uzyt = ? AND id_opcje = ? order by id_firmy"),
            {DANE_ID_UZYT.get(), qlonglong(option)});
    // Rows come by company number and the first numeric one wins: with "" for company 1 and "15"
    // for company 2 the margin is 15. The fraction is dropped, so "12.7" gives 12, and without a
    // numeric row the result is 0.
    while (NEXT(VAX_FK)) {
        const QString v = VAX_FK.col(1);
        if (isPlainNumber(v))
            return long(v.trimmed().toDouble());
    }
    return 0;
}

void readUserSettings(MainFrame *frame)
{
    // One yes/no option: the target gets `changed` when the stored text equals `word`, and
    // `byDefault` for anything else. For option 65 a stored "nie" gives 0, while "TAK" or nothing
    // stored gives 1.
    struct Flag {
        long option;
        coredata::Shared<std::uint8_t> *target;
        std::uint8_t byDefault;
        const char *word;
        std::uint8_t changed;
    };
    const Flag flags[] = {
        {65, &GGG::AUTOUZUPELNIANIE_KONTRAHENTA, 1, "NIE", 0},
        {66, &GGG::AUTOUZUPELNIANIE_OPISU, 1, "NIE", 0},
        {70, &GGG::OPISY_DLA_FIRMY, 0, "TAK", 1},
        {71, &GGG::SLOWNIK_PALIW_DLA_FIRMY, 0, "TAK", 1},
        {72, &GGG::KOLEJNY_WG_NAZWY, 1, "NUMERU ANALITYKI", 0},
        {67, &GGG::PARAMETR_UZ_TOOLBAR, 1, "NIE", 0},
        {68, &GGG::PARAMETR_UZ_GRAFIKA, 1, "TAK", 0},
        {50, &GGG::AUTOUZUPELNIANIE_KONTA, 0, "TAK", 1},
        {20, &DANE_WYLACZ_SZAROSC, 0, "NIE", 1},
    };
    // the user's options in the company (a few dozen at most), read in one
    // statement; one not stored reads as empty and leaves its default
    QHash<long, QString> stored;
    const db::Result r = db::execute(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_UZYTKOWNIKA with (NOLOCK) "
                                                    "where id_firmy = ? AND id_uzyt = ?"),
                                     {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
    // A failed query leaves the table empty, so the flags below all take their defaults. Of rows
    // with the same option the first is kept.
    if (r.ok)
        for (const db::ResultRow &row : r.rows)
            if (!stored.contains(long(row.value(0).toLongLong())))
                stored.insert(long(row.value(0).toLongLong()), coredata::cellText(row.value(1)).left(255));
    auto option = [&](long id) { return word(stored.value(id)); };
    for (const Flag &f : flags)
        f.target->set(option(f.option) == QString::fromUtf8(f.word) ? f.changed : f.byDefault);

    // The theme is switched off only by this exact word; an option not stored leaves it on.
    rt::GlobalTheme().setActive(option(61) != QLatin1String("STYL KLASYCZNY"));
    GGG::MAKSYMALIZACJA_ZORDI = std::uint8_t(option(62) == QLatin1String("KV-ZORDI") ? 1 : 0);
    const std::uint8_t ribbon = option(75) == QStringLiteral("WSTĄŻKA") ? 1 : 0;
    if (frame)
        frame->RibbonChosen = ribbon;

    GGG::MAKSYMALIZACJA_MARG_SZER = margin(63);
    GGG::MAKSYMALIZACJA_MARG_WYS = margin(64);
    shareMaximizeMargins();
}

void readCompanyParameters()
{
    if (DANE_LATA_OBROTOWE.get() == 0)
        return;   // without a year these keep what they held
    const CompanyOption mode = companyOption(185);
    // Gives 1 unless option 185 reads "RĘCZNIE". In that case option 190 decides: "NIE" gives 3,
    // and anything else, a failed read included, gives 2.
    if (mode.failed || word(mode.value) != QStringLiteral("RĘCZNIE")) {
        DANE_SPOSOB_ZAPISU_VAT = 1;
    } else {
        const CompanyOption manual = companyOption(190);
        DANE_SPOSOB_ZAPISU_VAT = std::uint8_t(!manual.failed && word(manual.value) == QLatin1String("NIE") ? 3 : 2);
    }
    auto yes = [](long option) { return std::uint8_t(word(companyOption(option).value) == QLatin1String("TAK") ? 1 : 0); };
    GGG::WYROZNIKI_ZALEZNE = yes(232);
    GGG::ZAPISZ_KORESPONDENCJE = yes(234);
    GGG::ISVAT_MARZA = yes(192);
    // The default is reversed against the options above: not stored means 1, and only "NIE" gives
    // 0.
    GGG::OPIS_ROZRACH_JAKO_KLASYFIKACJA = std::uint8_t(word(companyOption(194).value) == QLatin1String("NIE") ? 0 : 1);
}

// KV-Kesa shares the settlements when both programs' views read one table.
std::uint8_t sharedWithKesa()
{
    const QString on = FUNCVAY(QStringLiteral("select 1 from TRYB_PRACY with (NOLOCK) where prgkod = 3 AND status = 1"));
    if (on.trimmed() != QLatin1String("1"))
        return 0;
    const QString statement = QStringLiteral("select table_name from information_schema.view_table_usage where view_name = ?");
    const QString kesa = FUNCVAY(statement, {QStringLiteral("ROZRACHUNEK_KESA_V")});
    const QString zordi = FUNCVAY(statement, {QStringLiteral("ROZRACHUNEK_ZORDI_V")});
    // Without the emptiness check, two views that return no table would compare as equal and count
    // as shared.
    return std::uint8_t(!kesa.isEmpty() && kesa == zordi ? 1 : 0);
}

void readCompanyRecord()
{
    // the print header goes first: the buffer's first column holds 500 characters
    EXECVAY(QStringLiteral("select naglowek2, kesa, logo_firmy from FIRMA with (NOLOCK) where id_firmy = ?"),
            {qlonglong(DANE_ID_FIRMY.get())});
    // These stay empty when the query fails or finds no row, so the globals below are cleared
    // instead of keeping another company's values.
    QString header, kesa, logo;
    if (ERRORCODE() == 0 && NEXT(VAY_FK)) {
        header = VAY_FK.col(1);
        kesa = VAY_FK.col(2).trimmed();
        logo = VAY_FK.col(3);
    }
    GGG::ISKVKESA_FIRMA = std::uint8_t(kesa == QLatin1String("1") ? 1 : 0);
    GGG::PRN_NAGLOWEK_2 = header.left(500);
    // Set to 1 only for a header with something besides blanks.
    GGG::PRN_KRS = std::uint8_t(header.trimmed().isEmpty() ? 0 : 1);
    GGG::LOGO_FIRMY = logo.left(300);
}

void load(MainFrame *frame)
{
    DANE_MNOZNIK_WALUTY = db::Decimal::fromString(QStringLiteral("1"));
    readUserSettings(frame);
    readCompanyParameters();
    GGG::ISKVKESA = sharedWithKesa();
    readCompanyRecord();
    GGG::IS_FUNKCJONALNOSC_CECH = std::uint8_t(
        FUNCVAY(QStringLiteral("select count(*) from SLOWNIKI_CECH with (NOLOCK)")).trimmed().toLong() > 0 ? 1 : 0);

    if (frame)
        Ustaw_tapete(*frame);
    Wczytaj_podgrupy_VAT();
    if (frame)
        Ustaw_menu_marginesow(*frame);
    Wczytaj_stawki_VAT();
    Wczytaj_formuly_deklaracji();
    Wczytaj_klasyfikacje_VAT();
    Wczytaj_odliczenia_VAT();
    LADUJOPERACJEDODATKOWE();
}

} // namespace

int screenWidth() { return g_screenWidth.load(); }
void setScreenWidth(int pixels) { g_screenWidth = pixels; }

void Wczytaj_opcje(MainFrame &frame) { load(&frame); }
// For callers without a frame at hand: takes the running one, and load accepts a null pointer.
void Wczytaj_opcje() { load(MainFrame::running()); }

// Parameter 59 chooses: "tak" takes a built-in picture by screen width, "nie" clears it, and any
// other value takes the file named in parameter 60, tiled. The window receives the file and the
// tiling but not `on`, which is 1 just for the built-in pictures.
void Ustaw_tapete(MainFrame &frame)
{
    const int width = screenWidth();
    const QString choice = rt::locale::lower(GETPARAMETRU(59));
    MainFrame::Wallpaper &w = frame.Tapeta;
    if (choice == QLatin1String("tak")) {
        w.tiled = false;
        // Tested from the widest down: 1366 falls through to the 1280 picture, 1400 already takes
        // the 1600 one.
        if (width >= 1400)
            w.file = QStringLiteral("~1600_bg_belvo.jpg");
        else if (width >= 1280)
            w.file = QStringLiteral("~1280_bg_belvo.jpg");
        else if (width >= 1024)
            w.file = QStringLiteral("~1024_bg_belvo.jpg");
        else {
            // Below 1024 the largest picture is used, tiled.
            w.file = QStringLiteral("~1600_bg_belvo.jpg");
            w.tiled = true;
        }
        w.on = 1;
    } else if (choice == QLatin1String("nie")) {
        w.file.clear();
        w.tiled = false;
        w.on = 0;
    } else {
        w.on = 0;
        w.tiled = true;
        w.file = GETPARAMETRU(60);
    }
    // the frame's client area shows it behind the windows
    if (frame.window)
        frame.window->setWallpaper({w.file, w.tiled});
}

void Ustaw_menu_marginesow(MainFrame &frame)
{
    // Enabled only while option 62 has set the flag to 1, so this must run again after that option
    // changes.
    if (const int c = frame.ctl(QStringLiteral("?OKN1")))
        frame.window->setDisabled(c, GGG::MAKSYMALIZACJA_ZORDI.get() != 1);
}

} // namespace shell
