#pragma once

// The short ways through UTF-8 that the program's hot paths take: a run of
// plain ASCII eight bytes at a time, and a character of one or two bytes (the
// Latin and Polish letters). Anything longer or broken is for the caller's
// full decoder.

#include <cstdint>
#include <cstring>

namespace db::utf8 {

/** True where the eight bytes at `p` are all plain ASCII. */
inline bool eightAscii(const void *p)
{
    std::uint64_t eight;
    std::memcpy(&eight, p, sizeof eight);
    return (eight & 0x8080808080808080ull) == 0;
}

/** The next character where it has one or two bytes, `p` past it; -1 for
 *  anything else (three or four bytes, a broken sequence), `p` left. */
inline int nextShort(const unsigned char *&p, const unsigned char *end)
{
    const unsigned c = *p;
    if (c < 0x80) {
        ++p;
        return int(c);
    }
    if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        const int cp = int(((c & 0x1F) << 6) | (p[1] & 0x3F));
        p += 2;
        return cp;
    }
    return -1;
}

} // namespace db::utf8
