#pragma once

// CommonFuncs' information panel and exchange-rate download, as the frame
// uses them. The panel runs on a thread of its own; the frame speaks to it
// only by posted events.

#include <QString>

/** The information panel, a window procedure started on a thread of its own
 *  with a page code ("" shows the panel; "2", "3", "90", "98", "99", "102").
 *  While it runs: user event 1024 = the frame's size changed, 1024 with a
 *  page number in the control = show that page, 1025 = come forward, 1026 and
 *  1027 = pages "2" and "3"; the close request closes it. When it closes it
 *  clears `GLO:PANELWYSTARTOWANY` if that still names its thread. */
void PULPITPROGRAMU(const QString &page);

/** The panel's page now shown, for whoever looks at it ("" = the start page). */
QString panelPage();

/** The last working day on or before the given day (Saturdays and Sundays
 *  go back to Friday). */
long PODAJOSTATNIDZIENROBOCZY(long day);

/** Downloads the exchange rates of one day and stores them (mode 2: the rates
 *  the company books with). Without a network service this records the
 *  request only. */
void POBIERZKURSYNBP(int mode, long day);
void POBIERZKURSYECB(int mode, long day);
