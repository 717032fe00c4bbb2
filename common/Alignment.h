#pragma once

// The horizontal alignment of a text as the platform numbers it: the edits of the UI
// toolkit and the page number of the print writer take the same type.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
