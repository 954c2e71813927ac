/*
 * Edits, reads and stores the column widths of browses, with one function choosing the action by
 * mode number. Mode 1 edits a layout in a dialog built at run time and saves nothing, so a caller
 * that wants the edit kept passes the returned text to mode 3. Mode 2 hands back the stored text
 * as it was read.
 */
#include "drzewo.h"

#include "commonfuncs.h"

#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The column layouts of the browses, per user and browse id, in the user's
// row of BROWSER_UZYTKOWNIK_OKNO under the window key "BRW" + browse id. A
// layout is ";w1;...;w30": always 30 widths.

namespace {

constexpr int kKolumn = 30;

QString kluczOkna(long browse) { return QStringLiteral("BRW%1").arg(browse); }

// Missing widths become 0 and surplus ones are dropped: ";120;80" gives 120, 80 and 28 zeros. The
// leading separator makes an empty first piece, which must go or every width would move one column
// along.
QStringList szerokosci(const QString &widths)
{
    QStringList list = widths.split(QLatin1Char(';'));
    if (!list.isEmpty() && list.front().isEmpty())
        list.removeFirst();
    while (list.size() < kKolumn)
        list << QStringLiteral("0");
    return list.mid(0, kKolumn);
}

QString uklad(const QStringList &widths)
{
    QString s;
    for (const QString &w : widths)
        s += QLatin1Char(';') + QString::number(w.trimmed().toInt());
    return s;
}

class KolumnyOkno : public rt::StandardWindow {
public:
    using rt::StandardWindow::StandardWindow;
    // Response is set before closing because dialogKolumn takes a result other than Completed as a
    // cancel.
    rt::Level TakeAccepted() override
    {
        if (window->idOf(field()) == QLatin1String("?OK")) {
            Response = rt::Response::Completed;
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }
};

// Cancelling returns a null text, distinct from a layout, which has at least 60 characters. There
// may be at most 30 headers, since each one indexes the list of widths.
QString dialogKolumn(const QString &widths, const QStringList &headers)
{
    QStringList list = szerokosci(widths);
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Konfiguracja kolumn"), 200, 30 + 14 * int(headers.size()));
    for (int i = 0; i < headers.size(); ++i) {
        d.controls.push_back(rt::control(QStringLiteral("?PROMPT%1").arg(i + 1), rt::Ctl::Prompt, headers[i]));
        rt::ControlDecl c = rt::control(QStringLiteral("?SZER%1").arg(i + 1), rt::Ctl::Spin);
        c.picture = QStringLiteral("@n4");
        c.initial = list[i].toInt();
        d.controls.push_back(c);
    }
    rt::ControlDecl ok = rt::control(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&OK"));
    ok.key = rt::Key::F10;
    d.controls.push_back(ok);
    rt::ControlDecl cancel = rt::control(QStringLiteral("?ANULUJ"), rt::Ctl::Button, QStringLiteral("&Anuluj"));
    cancel.key = rt::Key::Esc;
    d.controls.push_back(cancel);
    KolumnyOkno w(rt::frameOptions(QStringLiteral("KONFIGURACJA_OKNA"), QStringLiteral("?ANULUJ")), d);
    const int response = w.Run();
    if (response != rt::Response::Completed || !w.window)
        return QString();
    // Columns without a header keep their old widths: with 5 headers, widths 6 to 30 are not
    // touched.
    for (int i = 0; i < headers.size(); ++i)
        list[i] = QString::number(std::max(0, w.window->value(w.ctl(QStringLiteral("?SZER%1").arg(i + 1))).toInt()));
    return uklad(list);
}

} // namespace

QString KONFIGURACJA_OKNA(int mode, long browse, const QString &widths, const QStringList &headers)
{
    const db::Params key{qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), kluczOkna(browse)};
    switch (mode) {
    case 1:
        return dialogKolumn(widths, headers);
    case 2:
        return FUNCVAZ(QStringLiteral("select szerokosci from BROWSER_UZYTKOWNIK_OKNO where id_uzytkownika = ? and id_okna = ?"), key);
    case 3: {
        // The cut never shortens a layout: thirty ints with their separators take at most 30 x 12
        // = 360 characters.
        const QString text = uklad(szerokosci(widths)).left(500);
        EXECSQL(QStringLiteral("update BROWSER_UZYTKOWNIK_OKNO set szerokosci = ? where id_uzytkownika = ? and id_okna = ?"),
                db::Params{text} + key);
        // An update that matches no row is not an error, so the count decides whether to insert.
        // After a failed update neither the count nor the insert runs.
        if (ERRORCODE() == 0 && FUNCVAY(QStringLiteral("select count(*) from BROWSER_UZYTKOWNIK_OKNO where id_uzytkownika = ? "
                                                       "and id_okna = ?"),
                                        key)
                                        .toInt()
                                    == 0)
            EXECSQL(QStringLiteral("insert into BROWSER_UZYTKOWNIK_OKNO (id_uzytkownika, id_okna, szerokosci) values (?, ?, ?)"),
                    key + db::Params{text});
        return QString();
    }
    default:
        return QString();
    }
}
