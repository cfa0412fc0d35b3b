#pragma once
// A hex grid (`HexViewer`, `EepViewer`, `E2xViewer`): a table view over one hex view model of
// the images. Only the rows on screen are asked for their cells, so a 2 MiB image shows at
// once; the grid starts again whenever the model was filled anew.
#include <QAbstractTableModel>
#include <QTableView>

namespace korvex {
class HexView;
}

namespace korvex::gui {

class HexGridModel : public QAbstractTableModel {
 public:
  HexGridModel(const HexView& view, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Starts again when the view was filled since the last call; true when it did.
  bool Sync();

 private:
  const HexView& view_;
  uint32_t revision_;
  uint32_t rows_;  // as the grid was last told, so that it never sees rows change unannounced
};

class HexGrid : public QTableView {
 public:
  HexGrid(const HexView& view, QWidget* parent);
  void Sync();
  // Room the grid leaves around a cell's text, left and right together.
  int CellMargins() const;

 private:
  QFont FittingFont() const;
  void SetColumnWidths();

  HexGridModel* model_;
};

}  // namespace korvex::gui
