/*
 * Runs SQL for the program's windows and wraps the small services they share: settings, log
 * entries, period checks, text helpers, the date picker and entry completion. The EXEC and FUNC
 * runners go through one function that records the outcome in a per-thread error state; the EXEC
 * ones load their rows into a buffer, and NEXT then walks it, setting that state again at each
 * step. So the outcome of a statement has to be read before the first NEXT. The settings and log
 * functions call the database directly and leave that state as their caller had it.
 */
#include "commonfuncs.h"

#include <runtime/message.h>
#include <runtime/picture.h>
#include <runtime/view.h>
#include <runtime/text.h>
#include <runtime/windowmanager.h>

#include <db/transaction.h>

#include <QRegularExpression>

#include <algorithm>

#include <map>
#include <mutex>

namespace {

// The outcome of the thread's last runner or NEXT: 0 for success, kErrServer with the server's
// text, or kErrNoRecord with no text. It is replaced as a whole, so an old text never stays beside
// a new code.
struct ErrorState {
    int code = 0;
    QString text;
};
thread_local ErrorState t_error;

void setOk() { t_error = {}; }
void setFailure(const QString &text) { t_error = {kErrServer, text}; }

db::Result run(const QString &statement, const Params &params)
{
    db::Result r = db::execute(statement, params);
    if (r.ok)
        setOk();
    else
        setFailure(r.error);
    return r;
}

template <class Buffer>
void runInto(Buffer &buffer, const QString &statement, const Params &params)
{
    buffer.SQL = statement;
    const db::Result r = run(statement, params);
    // A failure loads an empty set, so a loop over NEXT ends at once instead of walking rows of
    // the previous statement.
    buffer.load(r.ok ? r.rows : std::vector<db::ResultRow>{});
}

template <class Buffer>
bool readNext(Buffer &buffer)
{
    if (buffer.next()) {
        setOk();
        return true;
    }
    // Running off the end sets an error too: after a complete loop over NEXT, ERRORCODE is 33 and
    // not 0.
    t_error = {kErrNoRecord, QString()};
    return false;
}

std::mutex g_hookMutex;
KalendarzHook g_kalendarz;

} // namespace

const QString kCaptionInformacja = QStringLiteral("KV-Zordi: Informacja");
const QString kCaptionOstrzezenie = QStringLiteral("KV-Zordi: Ostrzeżenie");

int ERRORCODE() { return t_error.code; }
// The text is given for a server failure alone; after the end of the rows it is empty, where ERROR
// has a phrase of its own.
QString FILEERROR() { return t_error.code == kErrServer ? t_error.text : QString(); }
QString ERROR()
{
    switch (t_error.code) {
    case 0: return QString();
    case kErrNoRecord: return QStringLiteral("Record Not Available");
    default: return t_error.text;
    }
}

void EXECSQL(const QString &statement, const Params &params) { runInto(ZAPYTANIESQL, statement, params); }
void EXECSQL(coredata::ZapytanieSqlBuffer &buffer, const QString &statement, const Params &params)
{
    runInto(buffer, statement, params);
}
void EXECVAX(const QString &statement, const Params &params) { runInto(VAX_FK, statement, params); }
void EXECVAY(const QString &statement, const Params &params) { runInto(VAY_FK, statement, params); }

QString FUNCVAY(const QString &statement, const Params &params)
{
    const db::Result r = run(statement, params);
    // A failure, no rows and a row without columns give the same empty text; ERRORCODE tells the
    // failure from the other two.
    if (!r.ok || r.rows.empty() || r.rows.front().isEmpty())
        return QString();
    return coredata::cellText(r.rows.front().front()).left(255);
}

QString FUNCVAZ(const QString &statement, const Params &params)
{
    const db::Result r = run(statement, params);
    if (!r.ok || r.rows.empty() || r.rows.front().isEmpty())
        return QString();
    return coredata::cellText(r.rows.front().front()).left(4000);
}

bool NEXT(coredata::ZapytanieSqlBuffer &buffer) { return readNext(buffer); }
bool NEXT(coredata::VaxFkBuffer &buffer) { return readNext(buffer); }
bool NEXT(coredata::VayFkBuffer &buffer) { return readNext(buffer); }

void MSG_INF(const QString &text)
{
    rt::Message(text, kCaptionInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
}

void MSG_OST(const QString &text)
{
    rt::Message(text, kCaptionOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
}

bool LOG_ADD(long recordId, const LogKind &kind, const LogModule &module, const LogDetails &details)
{
    // The log never changes what the caller's last statement reported.
    const ErrorState saved = t_error;
    // The values follow the order of the columns. Module, kind and details are cut to 3, 1 and 250
    // characters, so a longer text is stored shortened.
    const bool stored = db::execute(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, ID_REKORDU, "
                               "MODUL_OPERACJI, RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, ZRODLO, DATACZAS) "
                               "values (?, ?, ?, ?, ?, ?, ?, 'A', getdate())"),
                {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(DANE_ID_FIRMY.get()),
                 qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(recordId), module.code.left(3), kind.code.left(1),
                 details.text.left(250)}).ok;
    t_error = saved;
    return stored;
}

namespace {
enum class LogCodes { Modules, Kinds, None };

// A report asks once a row: the type's one letter is looked at, not compared as a text.
LogCodes codesOf(const QString &codeType)
{
    if (codeType.size() != 1)
        return LogCodes::None;
    return codeType.front() == u'M' ? LogCodes::Modules : codeType.front() == u'R' ? LogCodes::Kinds : LogCodes::None;
}

// The lists are static, so the references LOG_KODY hands out stay valid while the program runs. An
// unknown type gets the empty list.
const std::vector<std::pair<QString, QString>> &codeTexts(LogCodes type)
{
    static const std::vector<std::pair<QString, QString>> modules = {
        {QStringLiteral("SYS"), QStringLiteral("System")},
        {QStringLiteral("PLA"), QStringLiteral("Plan kont")},
        {QStringLiteral("URZ"), QStringLiteral("Urzędy")},
        {QStringLiteral("BAN"), QStringLiteral("Banki")},
        {QStringLiteral("SRO"), QStringLiteral("Środki trwałe")},
        {QStringLiteral("RAC"), QStringLiteral("Rachunki bankowe")},
        {QStringLiteral("PRA"), QStringLiteral("Pracownicy")},
        {QStringLiteral("KON"), QStringLiteral("Kontrahenci")},
        {QStringLiteral("DOK"), QStringLiteral("Dokumenty księgowe")},
        {QStringLiteral("ROZ"), QStringLiteral("Rozrachunki")},
        {QStringLiteral("KSI"), QStringLiteral("Księga główna")},
        {QStringLiteral("HAN"), QStringLiteral("Dokumenty handlowe")},
        {QStringLiteral("FIN"), QStringLiteral("Dokumenty finansowe")},
        {QStringLiteral("PRZ"), QStringLiteral("Przelewy")},
        {QStringLiteral("VAT"), QStringLiteral("Rejestr VAT")},
    };
    static const std::vector<std::pair<QString, QString>> kinds = {
        {QStringLiteral("P"), QStringLiteral("Poprawianie")},
        {QStringLiteral("Z"), QStringLiteral("Zatwierdzanie")},
        {QStringLiteral("D"), QStringLiteral("Dodawanie")},
        {QStringLiteral("U"), QStringLiteral("Usuwanie")},
        {QStringLiteral("X"), QStringLiteral("Usunięcie logu")},
    };
    static const std::vector<std::pair<QString, QString>> none;
    return type == LogCodes::Modules ? modules : type == LogCodes::Kinds ? kinds : none;
}
} // namespace

const std::vector<std::pair<QString, QString>> &LOG_KODY(const QString &codeType) { return codeTexts(codesOf(codeType)); }

QString LOG_DISPLAY(const QString &codeType, const QString &code)
{
    // Codes compare exactly, case included; trailing blanks of the fixed-width column do not count.
    // A report asks it once a row: the code is looked at where it lies, not copied.
    QStringView c = code;
    // For example "VAT  " becomes "VAT" and is found, while "vat" is not and falls through to
    // "Pozostałe". The view is shortened; `code` itself stays as it was.
    while (c.endsWith(u' '))
        c.chop(1);
    const LogCodes type = codesOf(codeType);
    // the codes differ in their first letter mostly: it is compared before the rest
    if (!c.isEmpty())
        for (const auto &[known, display] : codeTexts(type))
            if (known.size() == c.size() && known.front() == c.front() && QStringView(known) == c)
                return display;
    if (type == LogCodes::Modules)
        return QStringLiteral("Pozostałe");
    // The program's own kind "I" is not in the list, so its entries read "Inne operacje".
    if (type == LogCodes::Kinds)
        return QStringLiteral("Inne operacje");
    return QString();
}

QString GETPARAMETRU(long option)
{
    // Goes past `run`, so a window can look up a setting between a statement and its ERRORCODE. A
    // failed read looks like a missing setting.
    const db::Result r = db::execute(
        QStringLiteral("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? and id_opcje = ?"),
        {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), qlonglong(option)});
    return r.ok && !r.rows.empty() ? r.rows.front().value(0).toString() : QString();
}

QString GETPARAMETRF(long option)
{
    const db::Result r = db::execute(
        QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
        {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(option)});
    return r.ok && !r.rows.empty() ? r.rows.front().value(0).toString() : QString();
}

void PUTPARAMETRU(long option, const QString &value, long)
{
    // the working place and a few choices belong to one company; every
    // other setting follows the user into all of his companies
    static const long perCompany[] = {7, 8, 9, 10, 58, 70, 71};
    // Option 7 is in the list, so its update is limited to the current company; option 11 is not,
    // so its update reaches the user's rows in other companies as well.
    const bool shared = std::find(std::begin(perCompany), std::end(perCompany), option) == std::end(perCompany);
    const Params key{qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), qlonglong(option)};
    // a setting that cannot be stored is not worth a message: it is asked again next time
    (void)db::inTransaction([&]() -> db::Result {
        const db::Result u = shared
            ? db::execute(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_uzyt = ? and id_opcje = ?"),
                          {value, DANE_ID_UZYT.get(), qlonglong(option)})
            : db::execute(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_firmy = ? and id_uzyt = ? and id_opcje = ?"),
                          Params{value} + key);
        if (!u.ok)
            return u;
        // The update's row count cannot decide the insert: a shared option may have changed rows
        // of other companies while the current one has none. So the current company's row is
        // counted on its own.
        const db::Result own = db::execute(
            QStringLiteral("select count(*) from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? and id_opcje = ?"), key);
        if (!own.ok || own.rows.empty() || own.rows.front().value(0).toLongLong() != 0)
            return own;
        return db::execute(QStringLiteral("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_uzyt, id_opcje, nazwa_wartosci) values (?, ?, ?, ?)"),
                           key + Params{value});
    });
}

std::uint8_t SPR_ZAMKNIETY_OKRES_VAT(long periodCode, std::uint8_t flag)
{
    if (periodCode == 0 && flag == 1)
        return 0;
    // a month is closed as a whole: any day of it names the month's row
    const QDate day = coredata::fromDayNumber(periodCode);
    if (!day.isValid())
        return 1;
    // Months are looked up by their 2nd day: the code of 17 March 2024 is turned into that of 2
    // March 2024 before the query.
    const long code = coredata::toDayNumber(QDate(day.year(), day.month(), 2));
    const QString closed = FUNCVAY(QStringLiteral("select 1 from ZAMKNIETE_OKRESY_VAT where id_firmy = ? and data_okresu = ?"),
                                   {qlonglong(DANE_ID_FIRMY.get()), qlonglong(code)});
    // FUNCVAY gives "" both when the month has no row and when the read fails, so either answers
    // 1. It also sets the thread's error state.
    return closed.trimmed() == QLatin1String("1") ? 0 : 1;
}

QString NAZWA_MIESIACA(int month, int year)
{
    static const char *names[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",         "Czerwiec",
                                  "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    if (month < 1 || month > 12)
        return QString();
    const QString name = QString::fromUtf8(names[month - 1]);
    return year == 0 ? name : QStringLiteral("%1 %2").arg(name).arg(year);
}

QString TG_REPLACE(const QString &replacement, const QString &word, const QString &text)
{
    // QString::replace with an empty word would put the replacement between the characters, so the
    // text is handed back as it is.
    if (word.isEmpty())
        return text;
    QString s = text;
    return s.replace(word, replacement);
}

QString ZAMIEN_WYRAZENIE(const QString &text, const QString &word, const QString &replacement)
{
    return TG_REPLACE(replacement, word, text);
}

QString WYTNIJ_PREFIX(const QString &filter)
{
    // A prefix counts when a letter or an underscore follows its colon, so "12:30" and "A:5" stay
    // as they are.
    static const QRegularExpression prefix(QStringLiteral("\\b[A-Za-z][A-Za-z0-9_]*:(?=[A-Za-z_])"));
    QString out;
    int start = 0;
    bool quoted = false;
    // The text is cut at each apostrophe into parts alternately outside and inside quotes, and the
    // step with `i` equal to the size flushes the last part. UFL:KOD = 'A:b' becomes KOD = 'A:b'.
    // A doubled apostrophe flips the state twice with an empty part between, so the quoted text
    // simply goes on.
    for (int i = 0; i <= filter.size(); ++i) {
        if (i == filter.size() || filter[i] == QLatin1Char('\'')) {
            QString part = filter.mid(start, i - start);
            if (!quoted)
                part.remove(prefix);
            out += part;
            if (i < filter.size())
                out += filter[i];
            quoted = !quoted;
            start = i + 1;
        }
    }
    return out;
}

long KALENDARZ(int x, int y, long date)
{
    // The hook is copied under the lock and called outside it, so a hook that itself calls
    // setKalendarzHook does not deadlock. A hook that is set answers before the view is asked.
    KalendarzHook hook;
    {
        std::lock_guard l(g_hookMutex);
        hook = g_kalendarz;
    }
    if (hook)
        return hook(x, y, date);
    rt::View *v = rt::view();
    if (!v)
        return date;
    rt::DateRequest request;
    request.at = QPoint(x, y);
    request.date = rt::fromDayNumber(date);
    request.thread = rt::thread();
    const QDate chosen = v->chooseDate(request);
    // a calendar closed without a choice keeps the date it was given
    return chosen.isValid() ? rt::toDayNumber(chosen) : date;
}

void setKalendarzHook(KalendarzHook hook)
{
    std::lock_guard l(g_hookMutex);
    g_kalendarz = std::move(hook);
}

namespace {

// A window's header line reads as a band: bold text on a pale background,
// in the size its caller asks (0: the window's). The optional bytes of the
// toolbar style change nothing more here.
constexpr int kHeaderFontStyle = 700;
constexpr long kHeaderBackground = 0xF0E6DC;   // pale blue-grey

void styleHeader(int control, int points = 0)
{
    rt::WindowManager *wm = rt::WindowManager::current();
    if (!wm || !wm->window || control <= 0)
        return;
    wm->window->setFontStyle(control, kHeaderFontStyle);
    wm->window->setBackground(control, kHeaderBackground);
    if (points > 0) {
        rt::ControlLook look = wm->window->look(control);
        // A size of 4 becomes 6 and one of 50 becomes 36; 0 or less does not get here and leaves
        // the font size alone.
        look.font.points = std::clamp(points, 6, 36);
        wm->window->setLook(control, look);
    }
}

} // namespace

namespace {

// The voivodeships in the program's letter order.
const char *const kWojewodztwa[] = {"dolnośląskie", "kujawsko-pomorskie", "lubelskie", "lubuskie", "łódzkie", "małopolskie",
                                    "mazowieckie", "opolskie", "podkarpackie", "podlaskie", "pomorskie", "śląskie",
                                    "świętokrzyskie", "warmińsko-mazurskie", "wielkopolskie", "zachodniopomorskie"};

/** The first entry of a dictionary that begins with the text; empty when none does. */
QString pierwszyOdPoczatku(const QString &dictionary, const QString &text)
{
    if (dictionary == QLatin1String("KODPOCZT")) {
        // a prefix compared as it is: no character of the text is a wildcard
        const db::Result r = db::execute(QStringLiteral("select kod from KOD_POCZTOWY where substr(kod, 1, length(?)) = ? "
                                                        "order by kod limit 1"),
                                         {text, text});
        return r.ok && !r.rows.empty() ? r.rows.front().value(0).toString().trimmed() : QString();
    }
    if (dictionary == QLatin1String("WOJEWODZTWO")) {
        // The first match in the array's order wins: "lub" gives "lubelskie", and "lubuskie" needs
        // "lubu".
        for (const char *w : kWojewodztwa) {
            const QString name = QString::fromUtf8(w);
            if (name.startsWith(text, Qt::CaseInsensitive))
                return name;
        }
    }
    return {};
}

} // namespace

void AUTOUZUPELNIANIE(const QString &dictionary, int control, std::uint8_t &flag, const QString &)
{
    rt::WindowManager *wm = rt::WindowManager::current();
    if (!wm || !wm->window || control <= 0)
        return;
    // what the user typed at the last keystroke of each entry of this thread's windows
    static thread_local std::map<std::pair<quint64, int>, QString> typed;
    // Keyed by window and control, so entries do not mix up their last texts. A new key starts
    // empty, and no typed text counts as a shortening of that, so the first keystroke can already
    // complete.
    QString &before = typed[{wm->window->serial(), control}];
    const QString text = wm->window->valueText(control);
    // a text the user shortened (the completion deleted) stays as he left it
    const bool shortened = before.startsWith(text);
    // Stored after the comparison and before the early return, so the memory follows the text even
    // while `flag` is off. It keeps the typed text, not the completion: after "ma" became
    // "małopolskie", deleting the added part gives "ma" again, which `before` starts with, so it
    // is not completed once more.
    before = text;
    if (flag != 1 || text.isEmpty() || shortened)
        return;
    const QString found = pierwszyOdPoczatku(dictionary, text);
    // An equal length means the entry is already whole; it is left alone, in the user's own letter
    // case.
    if (found.size() > text.size())
        wm->window->setValue(control, found);
}

void STRSTYLTOOLBAR(int control, int, int, int) { styleHeader(control); }
void STRSTYLNAGLOWEK(int control, int size) { styleHeader(control, size); }
