/*
 * Asks the no-fiscal-year question from a hidden window and hands the answer back through
 * Odpowiedz_rok_obrotowy, which askForYear reads after its wait.
 */
#include "startmessage.h"

#include "main.h"

#include "runtime/events.h"
#include "runtime/message.h"

namespace shell {
namespace {

class ThisWindow : public StartMessageWindow {
public:
    explicit ThisWindow(const QString &caller) : StartMessageWindow(QStringLiteral("StartMessageQ"), caller) {}

    rt::Level Setup() override
    {
        window->setWindowHidden(true);
        // Cleared first, so that a 1 from an earlier question is not taken for this answer.
        Odpowiedz_rok_obrotowy = 0;
        const int answer = rt::Message(QStringLiteral("W bieżącej firmie nie ma zdefiniowanego roku obrotowego."),
                                       QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Information,
                                       QStringLiteral("&Rok obrotowy|&Anuluj"), 1);
        // Stored before the close is posted, because the close lets the caller go on and read it.
        // Only 1 leads on to Lata_Obrotowe.
        Odpowiedz_rok_obrotowy = std::uint8_t(answer);
        Post(rt::Event::CloseWindow);
        return rt::Level::Benign;
    }
};

} // namespace

void StartMessageQ(const QString &callerThread, const QString &)
{
    ThisWindow w(callerThread);
    w.Run();
}

} // namespace shell
