/*
 * Turns a PickerSpec into a list window and runs it until it closes. The caller first fills the
 * spec, with chooseByMode or chooseByFlag deciding whether a choice is wanted, and then hands it
 * to runPicker. Setup reads the rows and keeps their keys in m_keys in the same order, so a
 * selected row number leads back to its key. Closing ends in either the answer or the cancelled
 * callback, and in marking mode each mark is written to the database at once.
 */
#include "pickerwindow.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/toolkit.h"

#include <db/statement.h>

namespace pickers {
namespace {

rt::WindowDecl declaration(const PickerSpec &s)
{
    rt::WindowDecl d = rt::windowDecl(s.title, 300, 200);
    d.resizable = true;
    auto add = [&](const char *id, rt::Ctl type, const QString &text) -> rt::ControlDecl & {
        d.controls.push_back(rt::control(id, type, text));
        return d.controls.back();
    };
    add("?LISTA", rt::Ctl::List, {}).columns = s.columns;
    // back() is still the list here, so this has to come before the buttons are added.
    d.controls.back().marking = s.marking;
    add("?WYBIERZ", rt::Ctl::Button, QStringLiteral("&Wybierz")).hidden = !s.choosing;
    add("?ZAMKNIJ", rt::Ctl::Button, QStringLiteral("&Zamknij"));
    return d;
}

rt::FrameOptions frameOptionsOf(const PickerSpec &s)
{
    rt::FrameOptions o = rt::frameOptions(s.procedure, QStringLiteral("?ZAMKNIJ"), rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LISTA")};
    return o;
}

class Picker : public rt::StandardWindow {
public:
    // The base class is initialised before m_spec, so both declarations read the definition before
    // it is moved from.
    explicit Picker(PickerSpec definition) : rt::StandardWindow(frameOptionsOf(definition), declaration(definition)), m_spec(std::move(definition)) {}

    rt::Level Setup() override
    {
        EXECVAX(m_spec.statement, m_spec.params);
        if (ERRORCODE() != 0)
            MSG_OST(FILEERROR());
        std::vector<rt::Row> rows;
        int chosen = 0;
        while (NEXT(VAX_FK)) {
            rt::Row r;
            // Column 1 is the hidden key, so two shown columns are read from result columns 2 and
            // 3.
            for (int c = 2; c <= m_spec.columns.size() + 1; ++c)
                r.cells << VAX_FK.col(c).trimmed();
            m_keys << VAX_FK.col(1).trimmed();
            // Row numbers start at 1 and 0 means not found yet; the key was just appended, so the
            // size of m_keys is this row's number. A preselectKey that matches nothing does not
            // fall back to locate: the first row is selected instead.
            if (!chosen && !m_spec.preselectKey.isEmpty() && m_keys.last() == m_spec.preselectKey.trimmed())
                chosen = int(m_keys.size());
            if (!chosen && m_spec.preselectKey.isEmpty() && !m_spec.locate.isEmpty()
                && r.cells.value(0).startsWith(m_spec.locate, Qt::CaseInsensitive))
                chosen = int(m_keys.size());
            rows.push_back(std::move(r));
        }
        const int list = ctl(QStringLiteral("?LISTA"));
        if (m_spec.marking) {
            const QStringList marked = znaczniki();
            for (int i = 0; i < m_keys.size(); ++i)
                rows[size_t(i)].marked = marked.contains(m_keys[i]);
        }
        window->setRows(list, std::move(rows));
        window->setSelected(list, chosen ? chosen : (m_keys.isEmpty() ? 0 : 1));
        window->setFocus(list);
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        const bool onList = field() == ctl(QStringLiteral("?LISTA"));
        if (m_spec.choosing && (field() == ctl(QStringLiteral("?WYBIERZ")) || onList)) {
            const int row = window->selected(ctl(QStringLiteral("?LISTA")));
            if (row >= 1 && row <= m_keys.size()) {
                // Must be set before the window closes, or Kill would also run cancelled and
                // overwrite the answer.
                m_chosen = true;
                if (m_spec.answer)
                    m_spec.answer(m_keys[row - 1]);
                Close();
                return rt::Level::Benign;
            }
        }
        return rt::StandardWindow::TakeAccepted();
    }

    rt::Level TakeFieldEvent() override
    {
        if (event() == rt::Event::Marked && field() == ctl(QStringLiteral("?LISTA"))) {
            const int row = window->selected(field());
            // The window's row already carries the new mark state, which decides between storing
            // and removing the mark.
            if (row >= 1 && row <= m_keys.size())
                zaznacz(m_keys[row - 1], window->rows(field())[size_t(row - 1)].marked);
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeFieldEvent();
    }

    rt::Level Kill() override
    {
        if (!m_chosen && m_spec.cancelled)
            m_spec.cancelled();
        return rt::StandardWindow::Kill();
    }

private:
    // The order matches the first two placeholders of each ZAZNACZENIE statement; zaznacz appends
    // the key as the third and uses the same list for delete and insert.
    db::Params wlasciciel() const { return {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(m_spec.markBrowser)}; }

    QStringList znaczniki() const
    {
        QStringList out;
        const db::Result r = db::execute(QStringLiteral("select opis_elementu from ZAZNACZENIE where id_uzytkownika = ? and id_browsera = ?"),
                                         wlasciciel());
        for (const auto &row : r.rows)
            out << row.value(0).toString().trimmed();
        return out;
    }

    // one row per mark: unmarking takes it out, marking puts it in once
    void zaznacz(const QString &key, bool on)
    {
        db::Params p = wlasciciel();
        p.push_back(key);
        db::Result r = db::execute(
            QStringLiteral("delete from ZAZNACZENIE where id_uzytkownika = ? and id_browsera = ? and opis_elementu = ?"), p);
        if (r.ok && on)
            r = db::execute(QStringLiteral("insert into ZAZNACZENIE (id_uzytkownika, id_browsera, opis_elementu) values (?, ?, ?)"), p);
        if (!r.ok)
            MSG_OST(r.error);
    }

    PickerSpec m_spec;
    QStringList m_keys;
    bool m_chosen = false;
};

} // namespace

void runPicker(PickerSpec definition)
{
    Picker w(std::move(definition));
    w.Run();
}

long chooseByMode(PickerSpec &definition, const QString &text, const QString &mode, const QString &current)
{
    definition.choosing = mode.trimmed() == QLatin1String("1");
    // Text that is no number gives 0, which means no preselection; " 007 " becomes the key "7".
    const long given = current.trimmed().toLong();
    definition.preselectKey = given ? QString::number(given) : QString();
    definition.locate = text.trimmed();
    return given;
}

void chooseByFlag(PickerSpec &definition, const QString &key)
{
    // Reading and clearing are one step, so the request serves a single picker and the next one
    // opens as a plain list unless the flag is set again.
    definition.choosing = FLAGA_POKAZ_B_WYBIERZ.exchange(0) == 1;
    definition.preselectKey = key;
}

} // namespace pickers
