#ifndef KV_COMMON_QMATRIX44_H
#define KV_COMMON_QMATRIX44_H

#include "Math/hsMatrix44.h"

#include <QWidget>

class QFloatEdit;

/// A 4x4 grid of number edits for a transform. The columns headed "cX",
/// "cY", "cZ" and "Pos" show the matrix's four stored columns (floats 0-3,
/// 4-7, 8-11 and 12-15); rows "X", "Y", "Z" and the unlabelled fourth row
/// their elements.
class QMatrix44 : public QWidget {
    Q_OBJECT

public:
    explicit QMatrix44(QWidget* parent = nullptr);

    void setValue(const hsMatrix44& value);
    hsMatrix44 value() const;

    /// Edit k sits in grid row k / 4 + 1, column k % 4 + 1.
    QFloatEdit* edit(int k) const { return fEdits[k]; }

private:
    QFloatEdit* fEdits[16];
};

#endif
