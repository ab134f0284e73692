#pragma once

// The window's layout as data: every container, bevel, label, field and button with its
// parent, position and size (pixels at 96 dpi, relative to the parent), font family, hint
// and flags. The form model holds the texts and the colour and style of every component's
// font; the rows hold only the rest of what the person sees, and the group captions' fonts.

#include <array>
#include <span>

#include "window/FontFamily.h"

namespace toroid {

enum class RowKind {
    PageControl, // `pages`, filling the window
    Page,        // a tab of `pages`
    Panel,
    Group,       // group box with a caption
    Bevel,       // lowered frame
    Label,       // caption from the form's label of the same name
    ResultLabel, // a label the program writes: right-aligned, vertically centred
    Field,       // edit field of the form
    Radio,
    Button,
};

enum RowFlag : unsigned {
    kNoFlags = 0,
    kWordWrap = 1u << 0,
    kBold = 1u << 1, // group captions only: the form's components carry their own style
    kBlackCaption = 1u << 2,
    kOpaque = 1u << 3,     // button-face background behind the caption
    kGrowWidth = 1u << 4,  // keeps its distance to the parent's right edge
    kGrowHeight = 1u << 5, // keeps its distance to the parent's bottom edge
    kHidden = 1u << 6,
};

struct LayoutRow {
    const char *name;
    RowKind kind;
    const char *parent; // nullptr: the window itself
    int left;
    int top;
    int width;  // 0: as wide as the caption
    int height; // 0: as high as the caption needs
    FontFamily family;
    unsigned flags;
    const char *hint = nullptr;
    // Containers: the caption. Fields: the label whose caption names the field.
    const char *text = nullptr;
};

// One column of the secondary windings grid: seven fields named prefix + row number.
struct GridColumnLayout {
    const char *prefix;
    int left;
    int width;
    // Tops of rows 1 to 7; all zero where the column follows the result rows' rule.
    std::array<int, 7> tops;
    const char *headLabel; // names the column for accessibility, with the row number
    const char *hint = nullptr;
};

inline constexpr int kClientWidth = 523;
inline constexpr int kClientHeight = 488;
inline constexpr int kWindowLeft = 204;
inline constexpr int kWindowTop = 107;

// Parents come before their children; siblings in stacking order, lowest first.
std::span<const LayoutRow> layoutRows();
std::span<const GridColumnLayout> gridColumns();
// The parent of the grid fields.
inline constexpr const char *kGridParent = "GroupBox4";
// Top of a result row r (1 to 7).
constexpr int gridRowTop(int row) { return 48 + 24 * (row - 1); }

} // namespace toroid
