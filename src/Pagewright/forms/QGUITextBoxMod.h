#ifndef PAGEWRIGHT_QGUITEXTBOXMOD_H
#define PAGEWRIGHT_QGUITEXTBOXMOD_H

#include "QCreatable.h"

class QCreatableLink;
class QFlagGroup;
class QLineEdit;
class QSmallTextEdit;

/// The form of a GUI text box: justification flags, text and
/// localization path. The text edit shows line breaks and some spaces in
/// its own way; a text the user leaves alone keeps its stored form.
class QGUITextBoxMod : public QCreatable {
    Q_OBJECT

public:
    QGUITextBoxMod(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* baseLink() const { return fControlModLink; }
    QFlagGroup* flagGroup() const { return fFlags; }
    QSmallTextEdit* textEdit() const { return fText; }
    QLineEdit* localizationEdit() const { return fLocalizationPath; }

private:
    QCreatableLink* fControlModLink;
    QFlagGroup* fFlags;
    QSmallTextEdit* fText;
    QString fShownText; // the edit's text as filled from the object
    QLineEdit* fLocalizationPath;
};

#endif
