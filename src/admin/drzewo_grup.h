#pragma once

// The groups tree as the window "Grupy i użytkownicy" last built it: one
// queue for the whole process. The groups window writes it; the rights window
// started from there reads the current entry's group when it opens and makes
// the entry of the group it loaded the current one. Both run on threads of
// their own, so every touch of the queue or its buffer holds its mutex.

#include <libs/coredata/shared.h>

#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

namespace admin {

/** One row of the tree (`L:`). Colours are RGB values packed as
 *  0xRRGGBB; -1 is the list's own colour. */
struct DrzewoGrupRow {
    QString DISPLAY;                 // up to 100
    long FG = -1;                    // text
    long BG = -1;                    // background
    long SFG = -1;                   // text of the selected row
    long SBG = -1;                   // background of the selected row
    std::uint8_t IKONA = 0;          // 1 company, 2 group, 3 member
    short POZIOM = 0;                // 0 company, 1 group, 2 member; negative = collapsed
    long ID_GRUPY = 0;               // 0 on the company row and for the administrators' group
    long ID_UZYTKOWNIKA = 0;         // UZYTKOWNIK_FK.id_uzytkownika on a member row, else 0
};

/** The queue with its buffer. Lock `mutex` for every read or write of the
 *  members below it. */
struct DrzewoGrupQueue {
    DrzewoGrupQueue()
    {
        coredata::Internal::enterContext(this, [this] {
            std::lock_guard l(mutex);
            rows.clear();
            L = {};
            pozycja = 0;
        });
    }
    ~DrzewoGrupQueue() { coredata::Internal::leaveContext(this); }
    DrzewoGrupQueue(const DrzewoGrupQueue &) = delete;
    DrzewoGrupQueue &operator=(const DrzewoGrupQueue &) = delete;

    std::mutex mutex;
    std::vector<DrzewoGrupRow> rows;
    DrzewoGrupRow L;                 // the buffer: the current entry
    int pozycja = 0;                 // its position in `rows`, 1-based; 0 = none
};

inline DrzewoGrupQueue DrzewoGrup;

/** 1 while a rights window started from the groups tree has not opened yet;
 *  that window clears it and then preselects the current entry's group. */
inline coredata::Shared<std::uint8_t> Uprawnienia_z_grup;

} // namespace admin
