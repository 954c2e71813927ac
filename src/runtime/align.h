#pragma once

namespace rt {

/** How a text stands in its place: a report's field or a list's column. */
enum class Align : unsigned char { Left, Center, Right };

} // namespace rt
