#pragma once

// The frame's own routines that the command handlers run: log-in, company
// choice, menu sets, options and caches, and the wait for a child window.
// They belong to the frame's start-up road; the handlers only call them.

#include <QString>

namespace shell {

class MainFrame;

void Zaloguj(MainFrame &frame, const QString &mode);
void Wybierz_firme();
void Sprawdz_rok_obrotowy(MainFrame &frame);
void Wczytaj_opcje(MainFrame &frame);
void Odblokuj_menu_glowne(MainFrame &frame);
void Zablokuj_menu_glowne(MainFrame &frame);
void Ustaw_pasek_narzedzi(MainFrame &frame);
void Wczytaj_stawki_VAT();

/** Starts a registered window procedure (25000 bytes) and waits until it
 *  posts the user event 1024 to this thread. */
bool startAndWait(const QString &procedure, const QString &p1 = {}, const QString &p2 = {},
                  const QString &p3 = {});
/** This thread's number as the text a waited-for child receives. */
QString callerThreadText();

} // namespace shell
