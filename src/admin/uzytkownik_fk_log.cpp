#include "uzytkownik_fk_log.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <db/connection.h>
#include <db/statement.h>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace admin::log {
namespace {

using filtr::Kind;

// A derived text as the list shows it, for filters that test what the user
// sees: every known code with its text, any other code the fallback.
QString tekstKodu(const char *column, const QString &codeType, const char *otherwise)
{
    QString s = QStringLiteral("case rtrim(%1)").arg(QLatin1String(column));
    for (const auto &[code, text] : LOG_KODY(codeType))
        s += QStringLiteral(" when '%1' then '%2'").arg(code, text);
    return s + QStringLiteral(" else '%1' end").arg(QString::fromUtf8(otherwise));
}

const char *const kLog = " from UZYTKOWNIK_FK_LOG l";
const char *const kZlaczenia =
    " left join UZYTKOWNIK_FK u on u.id_uzytkownika = l.ID_UZYTKOWNIKA"
    " left join LATA_OBROTOWE r on r.id_lata_obrot = l.ID_LATA_OBROT"
    " left join FIRMA f on f.id_firmy = l.ID_FIRMY";

const char *const kKolumnyLogu = "select l.ID_LOG, l.DATACZAS, l.SZCZEGOLY_OPERACJI, l.ID_UZYTKOWNIKA, l.ID_FIRMY, "
                                 "l.ID_LATA_OBROT, l.ZRODLO, l.MODUL_OPERACJI, l.RODZAJ_OPERACJI";

const char *const kKolumnyWiersza =
    "l.ID_LOG, l.DATACZAS, l.SZCZEGOLY_OPERACJI, l.ID_UZYTKOWNIKA, l.ID_FIRMY, l.ID_LATA_OBROT, l.ZRODLO, "
    "l.MODUL_OPERACJI, l.RODZAJ_OPERACJI, u.identyfikator, u.nazwisko, r.rok_obrotowy, f.nazwa";

// Each column is read in its own type where it has the one expected, and
// through the driver's value otherwise, so a row reads as it always has.
qint64 liczba(const db::Row &r, int c)
{
    const db::Row::Field f = r.field(c);
    return f.type == db::Row::Integer ? f.integer : r.value(c).toLongLong();
}
// The texts are written over the row's own, in the room they have: a long
// log is read row after row into one.
void tekst(const db::Row &r, int c, QString &to)
{
    const db::Row::Field f = r.field(c);
    if (f.type == db::Row::Text)
        db::Row::readUtf8(f.utf8, to);
    else
        to = r.value(c).toString();
}

void tekstDaty(const db::Row &r, int c, QString &to)
{
    const db::Row::Field f = r.field(c);
    if (f.type == db::Row::Text) {
        // a moment of the log is plain ASCII: its 19 characters read as they stand
        const QByteArrayView u = f.utf8.first(std::min<qsizetype>(19, f.utf8.size()));
        if (std::all_of(u.begin(), u.end(), [](char b) { return uchar(b) < 0x80; })) {
            to.resize(u.size());
            QChar *out = to.data();
            for (const char b : u)
                *out++ = QLatin1Char(b == 'T' ? ' ' : b);
            return;
        }
        db::Row::readUtf8(f.utf8, to);
        to.truncate(19);
        to.replace(QLatin1Char('T'), QLatin1Char(' '));
        return;
    }
    const QVariant v = r.value(c);
    if (v.typeId() == QMetaType::QDateTime)
        to = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        to = v.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
}

/** `to` takes the text `from`, unless it shares it already. */
void wez(QString &to, const QString &from)
{
    if (!to.isSharedWith(from))
        to = from;
}

/** A long log has a few codes of a few letters on all of its rows, and a few
 *  users, years and companies: the text of each is made once, not once a row. */
class Kody {
public:
    void operator()(const db::Row &r, int c, QString &to)
    {
        const db::Row::Field f = r.field(c);
        if (f.type != db::Row::Text)
            return tekst(r, c, to);
        const QByteArrayView u = f.utf8;
        if (u.size() > qsizetype(sizeof(quint64)))
            return db::Row::readUtf8(u, to);
        // the key made in a register: bytes copied into memory and read back
        // as one word would wait for each other on every row
        quint64 bajty = 0;
        for (qsizetype k = 0; k < u.size(); ++k)
            bajty |= quint64(uchar(u[k])) << (8 * k);
        const qsizetype dlugosc = u.size();
        for (const Kod &k : m_znane)
            if (k.bajty == bajty && k.dlugosc == dlugosc)
                return wez(to, k.tekst);
        Kod kod{bajty, dlugosc, QString::fromUtf8(u)};
        to = kod.tekst;
        if (m_znane.size() < 32)
            m_znane.push_back(std::move(kod));
    }

    /** A joined name (of the user, the year, the company), cut of its
     *  blanks: the rows name a few, each of whose texts is made once and
     *  shared by the rows that name it. */
    void nazwa(const db::Row &r, int c, QString &to)
    {
        std::vector<Nazwa> &znane = m_nazwy[size_t(c) % m_nazwy.size()];
        const db::Row::Field f = r.field(c);
        if (f.type == db::Row::Text)
            for (const Nazwa &n : znane)
                if (n.kolumna == c && QByteArrayView(n.bajty) == f.utf8)
                    return wez(to, n.tekst);
        tekst(r, c, to);
        to = to.trimmed();
        if (f.type == db::Row::Text && znane.size() < 32)
            znane.push_back({c, f.utf8.toByteArray(), to});
    }

private:
    struct Nazwa {
        int kolumna;
        QByteArray bajty;
        QString tekst;
    };
    std::array<std::vector<Nazwa>, 4> m_nazwy;
    struct Kod {
        quint64 bajty;
        qsizetype dlugosc;
        QString tekst;
    };
    std::vector<Kod> m_znane;
};

/** A row of the log's own columns, and of the joined ones when it has them. */
void wczytaj(const db::Row &r, Kody &kody, Wiersz &w)
{
    w.idLog = long(liczba(r, 0));
    tekstDaty(r, 1, w.dataczas);
    tekst(r, 2, w.szczegoly);
    w.idUzytkownika = long(liczba(r, 3));
    w.idFirmy = long(liczba(r, 4));
    w.idRoku = long(liczba(r, 5));
    kody(r, 6, w.zrodlo);
    kody(r, 7, w.modul);
    kody(r, 8, w.rodzaj);
    if (r.columns() > 12) {
        kody.nazwa(r, 9, w.identyfikator);
        kody.nazwa(r, 10, w.nazwisko);
        kody.nazwa(r, 11, w.rokObrotowy);
        kody.nazwa(r, 12, w.nazwaFirmy);
    }
}

// The joins are by the looked-up tables' keys: a row of the log is never
// doubled nor lost by them, so they are left out where the filter tests no
// joined column, and a long log is read and counted without a look-up a row.
/** Whether any column the filter tests is one `jest` says. */
template <class Jest>
bool testuje(const filtr::Filter &filter, Jest jest)
{
    return std::any_of(filter.terms.begin(), filter.terms.end(), [&](const filtr::Term &t) {
        return std::any_of(t.anyOf.begin(), t.anyOf.end(), [&](const filtr::Comparison &c) { return jest(c.column); });
    });
}

QString zrodlo(const filtr::Filter &filter, bool poDacie = false)
{
    // by the moments' index, whatever else the filter tests: the rows between
    // two moments are then a range of it
    const QString from = QLatin1String(kLog) + (poDacie ? QLatin1String(" indexed by KEY_DATA_CZAS_ID") : QLatin1String());
    const bool zlaczone = testuje(filter, [](const QString &c) { return !c.startsWith(QLatin1String("UFL:"), Qt::CaseInsensitive); });
    return zlaczone ? from + QLatin1String(kZlaczenia) : from;
}

bool tekstowy(Porzadek p) { return p == Porzadek::TekstRosnaco || p == Porzadek::TekstMalejaco; }
bool rosnacy(Porzadek p) { return p == Porzadek::DataRosnaco || p == Porzadek::TekstRosnaco; }

QString selectFirst(int n, const QString &rest)
{
    db::Connection *c = db::Connection::current();
    return c ? c->dialect().selectFirst(n, rest) : QStringLiteral("select %1 limit %2").arg(rest).arg(n);
}

} // namespace

const filtr::ColumnSet &kolumny()
{
    static const filtr::ColumnSet set({
        {QStringLiteral("bro_firma_nazwa"), QStringLiteral("(case when l.ID_FIRMY = 0 then '' else coalesce(f.nazwa, '') end)"),
         Kind::Text, QStringLiteral("Firma")},
        {QStringLiteral("bro_rok_nazwa"),
         QStringLiteral("(case when l.ID_LATA_OBROT = 0 then '' else coalesce(r.rok_obrotowy, '') end)"), Kind::Text,
         QStringLiteral("Rok obrotowy")},
        {QStringLiteral("UZY:IDENTYFIKATOR"), QStringLiteral("coalesce(u.identyfikator, '')"), Kind::Text,
         QStringLiteral("Identyfikator")},
        {QStringLiteral("UFL:DATACZAS"), QStringLiteral("l.DATACZAS"), Kind::DateTime, QStringLiteral("Data i godzina")},
        {QStringLiteral("bro_rodzaj"), tekstKodu("l.RODZAJ_OPERACJI", QStringLiteral("R"), "Inne operacje"), Kind::Text,
         QStringLiteral("Rodzaj operacji")},
        {QStringLiteral("bro_modul"), tekstKodu("l.MODUL_OPERACJI", QStringLiteral("M"), "Pozostałe"), Kind::Text,
         QStringLiteral("Moduł")},
        {QStringLiteral("UFL:SZCZEGOLY_OPERACJI"), QStringLiteral("l.SZCZEGOLY_OPERACJI"), Kind::Text,
         QStringLiteral("Identyfikacja operacji")},
        {QStringLiteral("UFL:MODUL_OPERACJI"), QStringLiteral("l.MODUL_OPERACJI"), Kind::Text, QStringLiteral("Kod modułu")},
        {QStringLiteral("UFL:RODZAJ_OPERACJI"), QStringLiteral("l.RODZAJ_OPERACJI"), Kind::Text,
         QStringLiteral("Kod rodzaju operacji")},
        {QStringLiteral("UFL:ZRODLO"), QStringLiteral("l.ZRODLO"), Kind::Text, QStringLiteral("Źródło zapisu")},
        {QStringLiteral("UFL:ID_UZYTKOWNIKA"), QStringLiteral("l.ID_UZYTKOWNIKA"), Kind::Number,
         QStringLiteral("Numer użytkownika")},
        {QStringLiteral("UFL:ID_FIRMY"), QStringLiteral("l.ID_FIRMY"), Kind::Number, QStringLiteral("Numer firmy")},
        {QStringLiteral("UFL:ID_LATA_OBROT"), QStringLiteral("l.ID_LATA_OBROT"), Kind::Number,
         QStringLiteral("Numer roku obrotowego")},
        {QStringLiteral("UFL:ID_LOG"), QStringLiteral("l.ID_LOG"), Kind::Number, QStringLiteral("Numer zapisu")},
    });
    return set;
}

filtr::Filter bezUkrytych()
{
    filtr::Filter f;
    f.add(filtr::Comparison{QStringLiteral("UFL:MODUL_OPERACJI"), filtr::Op::NotEqual, QStringLiteral("HID")});
    return f;
}

namespace {
// "yyyy-MM-dd..." cut and turned: a report prints this for every row
void dopiszDate(QString &d, const QString &dataczas)
{
    if (dataczas.size() < 10 || dataczas[4] != QLatin1Char('-') || dataczas[7] != QLatin1Char('-'))
        return;
    d.append(QStringView(dataczas).mid(8, 2)).append(QLatin1Char('-')).append(QStringView(dataczas).mid(5, 2));
    d.append(QLatin1Char('-')).append(QStringView(dataczas).left(4));
}

// The first `n` characters of "dd-mm-yyyy HH:mm:ss" from a moment written
// "yyyy-MM-dd HH:mm:ss", which it is checked to begin as; written in place
// for every row of a page or a report.
void obroc(const QString &dataczas, QChar *out, int n)
{
    static constexpr int kFrom[19] = {8, 9, 7, 5, 6, 4, 0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const QChar *in = dataczas.constData();
    for (int k = 0; k < n; ++k)
        out[k] = in[kFrom[k]];
}
} // namespace

QString Wiersz::data() const
{
    if (dataczas.size() < 10 || dataczas[4] != QLatin1Char('-') || dataczas[7] != QLatin1Char('-'))
        return {};
    QString d(10, Qt::Uninitialized);
    obroc(dataczas, d.data(), 10);
    return d;
}

QString Wiersz::godzina() const { return dataczas.mid(11, 8); }

QString Wiersz::dataIGodzina() const
{
    QString d;
    d.reserve(19);
    dataIGodzina(d);
    return d;
}

void Wiersz::dataIGodzina(QString &d) const
{
    if (dataczas.size() >= 19 && dataczas[4] == QLatin1Char('-') && dataczas[7] == QLatin1Char('-')) {
        if (d.size() != 19)
            d.resize(19);
        QChar *out = d.data();
        obroc(dataczas, out, 19);
        out[10] = QLatin1Char(' ');
        return;
    }
    d.resize(0);
    dopiszDate(d, dataczas);
    d.append(QLatin1Char(' ')).append(QStringView(dataczas).mid(11, 8));
}

Pozycja po(const Wiersz &w, Porzadek porzadek)
{
    return {false, tekstowy(porzadek) ? w.szczegoly : w.dataczas, w.idLog};
}

Strona czytajStrone(const filtr::Filter &filter, Porzadek porzadek, const Pozycja &od, int ile)
{
    Strona s;
    filtr::Sql sql;
    if (!kolumny().toSql(filter, sql, &s.blad)) {
        s.ok = false;
        return s;
    }
    const QString key = tekstowy(porzadek) ? QStringLiteral("l.SZCZEGOLY_OPERACJI") : QStringLiteral("l.DATACZAS");
    const bool asc = rosnacy(porzadek);
    QString where = sql.where;
    db::Params params = sql.params;
    if (!od.poczatek) {
        // the next page starts right after the last row read: a seek on the key, never an offset
        const QString cmp = asc ? QStringLiteral(">") : QStringLiteral("<");
        const QString seek = QStringLiteral("(%1 %2 ? or (%1 = ? and l.ID_LOG %2 ?))").arg(key, cmp);
        where = where.isEmpty() ? seek : QStringLiteral("(%1) and %2").arg(where, seek);
        params << od.klucz << od.klucz << qlonglong(od.idLog);
    }
    const QString dir = asc ? QString() : QStringLiteral(" desc");
    const QString rest = QString::fromLatin1(kKolumnyWiersza) + QLatin1String(kLog) + QLatin1String(kZlaczenia)
        + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where)
        + QStringLiteral(" order by %1%2, l.ID_LOG%2").arg(key, dir);
    Kody kody;
    s.wiersze.reserve(size_t(std::max(ile, 0)));
    const db::Result r = db::stream(selectFirst(ile + 1, rest), params, [&s, &kody, ile](const db::Row &row) {
        if (int(s.wiersze.size()) == ile) {
            s.wiecej = true;
            return false;
        }
        wczytaj(row, kody, s.wiersze.emplace_back());
        return true;
    });
    if (!r.ok) {
        s.ok = false;
        s.blad = r.error;
        s.wiersze.clear();
        s.wiecej = false;
    }
    return s;
}

namespace {
/** A small table read once, by its key. A long log has a few users, years
 *  and companies on all of its rows: the last ones asked for are found again
 *  without a look into the table. */
template <class T>
class Slownik {
public:
    void insert(qlonglong id, T value) { m_all.insert(id, std::move(value)); }
    /** The entry of `id`, an empty one when the table has none. Its texts may
     *  be lent to a row (Pozyczone) and come back; no entry is added. */
    T &operator[](qlonglong id)
    {
        for (const auto &[known, value] : m_last)
            if (value && known == id)
                return *value;
        const auto found = m_all.find(id);
        T *value = found == m_all.end() ? &m_none : &*found;
        m_last[m_next] = {id, value};
        m_next = (m_next + 1) % m_last.size();
        return *value;
    }

private:
    QHash<qlonglong, T> m_all;
    T m_none{};
    std::array<std::pair<qlonglong, T *>, 8> m_last{};
    size_t m_next = 0;
};

/** The looked-up texts of a row, lent to it while its handler reads it and
 *  given back after: a long log hands its few users and companies to row
 *  after row without counting a reference to them on every row. A handler
 *  that keeps one copies it as any string. */
class Pozyczone {
public:
    Pozyczone() = default;
    Pozyczone(const Pozyczone &) = delete;
    Pozyczone &operator=(const Pozyczone &) = delete;
    ~Pozyczone()
    {
        while (m_count > 0) {
            auto [to, from] = m_lent[--m_count];
            to->swap(*from);
        }
    }
    void pozycz(QString &to, QString &from)
    {
        to.swap(from);
        m_lent[m_count++] = {&to, &from};
    }

private:
    std::array<std::pair<QString *, QString *>, 4> m_lent{};
    size_t m_count = 0;
};
} // namespace

namespace {
/** A part of the log read at a time, newest first: this many index entries. */
constexpr int kKawalek = 1024;

/** The statement's rows with one more condition besides the filter's. */
QString zWarunkiem(const QString &select, const filtr::Sql &sql, const QString &warunek)
{
    if (sql.where.isEmpty())
        return warunek.isEmpty() ? select : select + QStringLiteral(" where ") + warunek;
    if (warunek.isEmpty())
        return select + QStringLiteral(" where ") + sql.where;
    return select + QStringLiteral(" where (") + sql.where + QStringLiteral(") and ") + warunek;
}

/** The newest first on the embedded file. Read backwards, its index of the
 *  moments finds each row's record by a search of its own; read forwards, by
 *  a step to the next. So the log is read in parts from its newest end, each
 *  part forwards and handed on backwards. A part starts at the moment that
 *  many entries below the part after it and takes every row of that moment:
 *  no row is in two parts, and the rows come by the moment and then their
 *  number, newest first, as the index read backwards gives them. */
template <class HandOn>
bool wKawalkach(const QString &select, const filtr::Sql &sql, Kody &kody, HandOn &handOn, QString &blad)
{
    std::vector<Wiersz> kawalek;   // kept from part to part: its texts keep their room
    QVariant gora;                 // the part ends below this moment; none for the newest part
    bool maGore = false;
    for (;;) {
        // where this part starts: read from the index alone, no record
        const db::Result b = db::executeNative(QStringLiteral("select DATACZAS from UZYTKOWNIK_FK_LOG")
                                                   + (maGore ? QStringLiteral(" where DATACZAS < ?") : QString())
                                                   + QStringLiteral(" order by DATACZAS desc limit 1 offset %1").arg(kKawalek - 1),
                                               maGore ? db::Params{gora} : db::Params{});
        if (!b.ok) {
            blad = b.error;
            return false;
        }
        const bool maDol = !b.rows.empty();
        const QVariant dol = maDol ? b.rows.front().value(0) : QVariant();
        db::Params params = sql.params;
        QStringList granice;
        if (maDol) {
            granice << QStringLiteral("l.DATACZAS >= ?");
            params << dol;
        }
        if (maGore) {
            granice << QStringLiteral("l.DATACZAS < ?");
            params << gora;
        }
        size_t n = 0;
        const db::Result r = db::stream(zWarunkiem(select, sql, granice.join(QStringLiteral(" and ")))
                                            + QStringLiteral(" order by l.DATACZAS, l.ID_LOG"),
                                        params, [&](const db::Row &row) {
                                            if (n == kawalek.size())
                                                kawalek.emplace_back();
                                            wczytaj(row, kody, kawalek[n++]);
                                            return true;
                                        });
        if (!r.ok) {
            blad = r.error;
            return false;
        }
        while (n > 0)
            handOn(kawalek[--n]);
        if (!maDol)
            return true;
        gora = dol;
        maGore = true;
    }
}
} // namespace

bool czytajWszystkie(const filtr::Filter &filter, bool rosnaco, const std::function<void(const Wiersz &)> &each,
                     QString &blad)
{
    filtr::Sql sql;
    if (!kolumny().toSql(filter, sql, &blad))
        return false;
    // The look-ups are small tables: read once, they spare a join on every row
    // of a long log. The joins stay where the filter tests a joined column.
    Slownik<std::pair<QString, QString>> users;
    Slownik<QString> years, companies;
    auto load = [&](const char *statement, auto put) {
        const db::Result r = db::execute(QString::fromLatin1(statement));
        for (const auto &row : r.rows)
            put(row);
        return r.ok;
    };
    if (!load("select id_uzytkownika, identyfikator, nazwisko from UZYTKOWNIK_FK",
              [&](const db::ResultRow &r) { users.insert(r.value(0).toLongLong(), {r.value(1).toString().trimmed(), r.value(2).toString().trimmed()}); })
        || !load("select id_lata_obrot, rok_obrotowy from LATA_OBROTOWE",
                 [&](const db::ResultRow &r) { years.insert(r.value(0).toLongLong(), r.value(1).toString().trimmed()); })
        || !load("select id_firmy, nazwa from FIRMA",
                 [&](const db::ResultRow &r) { companies.insert(r.value(0).toLongLong(), r.value(1).toString().trimmed()); })) {
        blad = QStringLiteral("Błąd odczytu słowników logu.");
        return false;
    }
    Kody kody;
    // the looked-up texts are lent to the row only while its handler reads it
    auto handOn = [&](Wiersz &w) {
        auto &user = users[w.idUzytkownika];
        // four texts of four tables: no entry is lent twice in a row
        Pozyczone lent;
        lent.pozycz(w.identyfikator, user.first);
        lent.pozycz(w.nazwisko, user.second);
        lent.pozycz(w.rokObrotowy, years[w.idRoku]);
        lent.pozycz(w.nazwaFirmy, companies[w.idFirmy]);
        each(w);
    };
    // a filter of its own on the moment would give SQLite two starts of one
    // range to choose from, and the part's own may not be the one it takes
    const bool poMomencie = testuje(filter, [](const QString &c) { return c.compare(QLatin1String("UFL:DATACZAS"), Qt::CaseInsensitive) == 0; });
    const db::Connection *c = db::Connection::current();
    const bool wstecz = !rosnaco && !poMomencie && c && c->dialect().kind() == db::Dialect::Kind::Sqlite;
    const QString select = QString::fromLatin1(kKolumnyLogu) + zrodlo(filter, wstecz);
    if (wstecz)
        return wKawalkach(select, sql, kody, handOn, blad);
    // each row goes on as it is stepped: a long log is never held whole
    Wiersz w;   // one for every row: its texts keep their room from row to row
    const QString order = rosnaco ? QStringLiteral(" order by l.DATACZAS, l.ID_LOG")
                                  : QStringLiteral(" order by l.DATACZAS desc, l.ID_LOG desc");
    const db::Result r = db::stream(zWarunkiem(select, sql, QString()) + order, sql.params, [&](const db::Row &row) {
        wczytaj(row, kody, w);
        handOn(w);
        return true;
    });
    if (!r.ok) {
        blad = r.error;
        return false;
    }
    return true;
}

long policz(const filtr::Filter &filter, QString &blad)
{
    return kolumny().count(filter, zrodlo(filter), blad);
}

} // namespace admin::log
