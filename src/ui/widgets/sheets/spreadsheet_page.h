// The league pages' grid widget. Each spawned grid gets one page, chosen by the instance's kind; the page answers the
// widget's questions (toggles above the grid, rows, columns, cells, sorting) from its current state, and every toggle
// change, selection or sort changes that state at once. Row 0 is the title row, data rows count from 1, and column 0
// is each row's label. Texts fit 31 characters; the widget shows cells in capitals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr size_t kSheetTextLimit = 31;
inline constexpr size_t kSheetIndexLimit = 7;
inline constexpr size_t kSheetMessageLimit = 255;

enum class SortDirection : int32_t { Ascending = 0, Descending = 1, Unsorted = 3 };

class SpreadsheetPage : public WidgetController, public UiMovieTarget {
public:
    SpreadsheetPage(ControllerKind kind, std::string path) : WidgetController(kind, path), UiMovieTarget(path) {}

    virtual void Initialize() {}
    virtual void Shutdown() {}
    [[nodiscard]] virtual int32_t NumToggles() = 0;
    [[nodiscard]] virtual std::string ToggleTitle(int32_t /*toggle*/) { return "ERROR"; }
    [[nodiscard]] virtual std::string ToggleValue(int32_t /*toggle*/) { return "ERROR"; }
    virtual void ToggleLeft(int32_t /*toggle*/) {}
    virtual void ToggleRight(int32_t /*toggle*/) {}
    /// Data rows plus the title row.
    [[nodiscard]] virtual int32_t NumRows() = 0;
    [[nodiscard]] virtual int32_t NumColumns() = 0;
    [[nodiscard]] virtual std::string CellText(int32_t /*row*/, int32_t /*column*/) { return "ERROR"; }
    [[nodiscard]] virtual bool IsRowTagged(int32_t /*row*/) { return false; }
    virtual void SelectCell(int32_t /*row*/, int32_t /*column*/) {}
    /// True when the page sorted by the column; false leaves its state as it was.
    [[nodiscard]] virtual bool SortByColumn(int32_t /*column*/, int32_t /*second*/) { return false; }
    [[nodiscard]] bool IsSorted() const { return sorted_; }
    [[nodiscard]] int32_t SortColumn() const { return sortColumn_; }
    [[nodiscard]] SortDirection Direction() const { return direction_; }
    [[nodiscard]] virtual std::string NoDataMessage() { return {}; }

protected:
    /// The common rule: the sorted column again flips the direction; another column takes its default.
    void TakeSort(int32_t column, SortDirection defaultDirection);
    /// A page that chooses its own order, or shows none.
    void SetSort(int32_t column, SortDirection direction);
    void ClearSort();

private:
    bool sorted_ = false;
    SortDirection direction_ = SortDirection::Unsorted;
    int32_t sortColumn_ = -1;
};

/// The page of a grid kind (the controller kinds of the grid's kind table); none for a kind with no page yet.
[[nodiscard]] std::unique_ptr<SpreadsheetPage> MakeSpreadsheetPage(ControllerKind kind, std::string_view path);
/// The handler of a grid native; null for any other.
[[nodiscard]] kiv::KivHostFunction SpreadsheetNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
