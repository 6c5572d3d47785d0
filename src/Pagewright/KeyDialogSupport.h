#ifndef PAGEWRIGHT_KEYDIALOGSUPPORT_H
#define PAGEWRIGHT_KEYDIALOGSUPPORT_H

#include "ResManager/plLocation.h"

#include <QComboBox>
#include <QString>

#include <vector>

class QDialog;
class QGridLayout;
class QWidget;
class plResManager;

// What the "Find Object..." and "New Object..." dialogs share: their grid
// and the filling and presetting of their boxes.

/// The dialog's grid: "Location:" and "Type:" with their boxes, the third
/// row's label and field, then Ok and Cancel (accept and reject) across
/// both columns; spacing 8.
QGridLayout* keyDialogGrid(QDialog* dialog, QComboBox* locationBox, QComboBox* typeBox,
    const QString& thirdLabel, QWidget* thirdField);

/// Appends one "[age] page" row to box for each of the locations.
void fillPageBox(QComboBox* box, plResManager* mgr, const std::vector<plLocation>& locations);

/// Makes the row of `value` current, the box's rows being in the order of
/// `values`; a value that is not there leaves the box as it was.
template <class T> void selectValueRow(QComboBox* box, const std::vector<T>& values, const T& value)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            box->setCurrentIndex(static_cast<int>(i));
    }
}

#endif
