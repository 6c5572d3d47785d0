#ifndef PAGEWRIGHT_QAUDIBLE_H
#define PAGEWRIGHT_QAUDIBLE_H

#include "QCreatable.h"

/// The form of the plain audibles, which have nothing to edit.
class QAudible : public QCreatable {
    Q_OBJECT

public:
    QAudible(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override { }
};

#endif
