#pragma once

/** Makes LoginApp ask through a window of its own (on the caller's thread,
 *  modal to the frame) instead of a prepared answer. */
void installLoginWindow();
