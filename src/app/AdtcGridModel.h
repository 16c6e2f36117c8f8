#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>

namespace vx30 {

constexpr int AdtcGridColumns = 4;
constexpr int AdtcGridRecordRows = 100;

// The trouble-code grid as Qt sees it: model row k is grid row k + 1, grid
// row 0 is the horizontal header. The grid holds no data of its own beyond
// its two heading texts: its cells are drawn from the live tables.
class AdtcGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a heading cell (row 0) of column 0..3.
    void SetHeadingText(int column, const QString& text);
    QString HeadingText(int column) const;

private:
    std::array<QString, AdtcGridColumns> headings_;
};

} // namespace vx30
