#include "gui/hex_grid.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QStyle>

#include "images/hex_view.h"

namespace korvex::gui {

namespace {

// Column widths and row height of the grids, in pixels.
constexpr int kAddressColumnWidth = 70;
constexpr int kByteColumnWidth = 28;
constexpr int kTextColumnWidth = 135;
constexpr int kRowHeight = 20;

// The widest texts of the address, byte and text columns.
constexpr const char* kWidestCells[] = {"0x00000000", " FF", "WWWWWWWWWWWWWWWW"};
constexpr int kColumnWidths[] = {kAddressColumnWidth, kByteColumnWidth, kTextColumnWidth};

}  // namespace

int HexGrid::CellMargins() const {
  // What the item delegate leaves on both sides of a cell's text.
  return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

QFont HexGrid::FittingFont() const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (double size = 9; size > 6; size -= 0.5) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (size_t i = 0; i < std::size(kWidestCells); ++i)
      fits = fits && metrics.horizontalAdvance(QString::fromLatin1(kWidestCells[i])) + CellMargins() <=
                         kColumnWidths[i];
    if (fits) break;
  }
  return font;
}

HexGridModel::HexGridModel(const HexView& view, QObject* parent)
    : QAbstractTableModel(parent), view_(view), revision_(view.Revision()), rows_(view.DataRows()) {}

int HexGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int HexGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kHexViewColumns;
}

QVariant HexGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(view_.Cell(static_cast<uint32_t>(index.row()), index.column()));
}

QVariant HexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return QString::fromStdString(HexView::HeaderCell(section));
}

bool HexGridModel::Sync() {
  if (view_.Revision() == revision_) return false;
  beginResetModel();
  revision_ = view_.Revision();
  rows_ = view_.DataRows();
  endResetModel();
  return true;
}

HexGrid::HexGrid(const HexView& view, QWidget* parent)
    : QTableView(parent), model_(new HexGridModel(view, this)) {
  setModel(model_);
  // The column widths are fixed: the font is the largest whose texts fit them.
  setFont(FittingFont());
  setTextElideMode(Qt::ElideNone);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalHeader()->hide();
  // Fixed sizes keep scrolling through 131,072 rows as cheap as through ten.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* header = horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setDefaultSectionSize(kByteColumnWidth);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setHighlightSections(false);
  SetColumnWidths();
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void HexGrid::Sync() {
  if (!model_->Sync()) return;
  SetColumnWidths();  // a reset model gives the header its default widths again
}

void HexGrid::SetColumnWidths() {
  horizontalHeader()->resizeSection(0, kAddressColumnWidth);
  horizontalHeader()->resizeSection(kHexTextColumn, kTextColumnWidth);
}

}  // namespace korvex::gui
