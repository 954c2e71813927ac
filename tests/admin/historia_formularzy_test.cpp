// The history key of the group and user forms: a history field gets back
// the value it had in the last record saved through its form; a form left
// with "Anuluj" leaves the history as it was.
#include "grupy_fixture.h"

#include "runtime/interaction.h"

namespace {

struct Pole {
    const char *id;
    QString value;     // typed; for a check box "0" or "1"
};

struct Formularz {
    const char *name;
    int tab;
    const char *insert;
    const char *procedure;
    std::vector<Pole> saved;
    std::vector<Pole> cancelled;
};

class HistoriaFormularzyTest : public GrupyTest {
protected:
    rt::WindowPtr otworz(const rt::WindowPtr &w, const Formularz &f)
    {
        d.press(w, f.insert);
        return d.waitWindow(f.procedure);
    }
    void wpisz(const rt::WindowPtr &f, const std::vector<Pole> &pola)
    {
        for (const Pole &p : pola) {
            if (f->typeOf(f->ctl(p.id)) == rt::Ctl::Check)
                d.check(f, p.id, p.value == QLatin1String("1"));
            else
                d.type(f, p.id, p.value);
        }
    }
};

} // namespace

TEST_F(HistoriaFormularzyTest, TheHistoryKeyRefillsAFieldWithItsValueInTheLastSavedRecord)
{
    const Formularz forms[] = {
        {"group", 1, "?INSERT:2", "Grupy_Up",
         {{"?GRU:NAZWA_GRUPY", "Kadry"}, {"?GRU:CZY_AKTYWNA", "0"}},
         {{"?GRU:NAZWA_GRUPY", "Płace"}}},
        {"user", 2, "?INSERT", "Uzyt_Up",
         {{"?UZY:IDENTYFIKATOR", "OLA"}, {"?UZY:IMIE", "Aleksandra"}, {"?UZY:NAZWISKO", "Wrona"},
          {"?UZY:STANOWISKO", "Księgowa"}, {"?UZY:CZY_AKTYWNY", "0"}},
         {{"?UZY:IDENTYFIKATOR", "IGA"}, {"?UZY:IMIE", "Iga"}, {"?UZY:STANOWISKO", "Kadrowa"}}},
    };
    for (const Formularz &form : forms) {
        SCOPED_TRACE(form.name);
        auto w = definicje();
        tab(w, form.tab);
        auto f = otworz(w, form);
        wpisz(f, form.saved);
        d.press(f, "?OK");
        d.waitClosed(f);
        d.settle(w);

        // a form left without saving changes nothing of the history
        f = otworz(w, form);
        wpisz(f, form.cancelled);
        d.press(f, "?CANCEL");
        d.waitClosed(f);
        d.settle(w);

        f = otworz(w, form);
        for (const Pole &p : form.saved) {
            SCOPED_TRACE(p.id);
            const int c = f->ctl(p.id);
            if (f->typeOf(c) != rt::Ctl::Check)
                d.type(f, p.id, QStringLiteral("x"));
            d.focus(f, p.id);
            d.key(f, rt::history::key());
            EXPECT_EQ(d.value(f, p.id), p.value);
        }
        d.press(f, "?CANCEL");
        d.waitClosed(f);
        d.press(w, "?CLOSE");
        d.waitClosed(w);
    }
}
