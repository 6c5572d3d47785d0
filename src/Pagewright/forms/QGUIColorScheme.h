#ifndef PAGEWRIGHT_QGUICOLORSCHEME_H
#define PAGEWRIGHT_QGUICOLORSCHEME_H

#include <QWidget>

class QCheckBox;
class QColorEdit;
class QIntEdit;
class QLineEdit;
class pfGUIColorScheme;

/// Edits one GUI colour scheme: four colours, transparency and the font.
class QGUIColorScheme : public QWidget {
    Q_OBJECT

public:
    explicit QGUIColorScheme(QWidget* parent = nullptr);

    /// Shows the scheme's values, or a new scheme's defaults for null.
    void loadScheme(const pfGUIColorScheme* scheme);
    /// Writes every shown value into scheme.
    void saveScheme(pfGUIColorScheme* scheme) const;

    QColorEdit* foreground() const { return fForeColor; }
    QColorEdit* background() const { return fBackColor; }
    QColorEdit* selForeground() const { return fSelForeColor; }
    QColorEdit* selBackground() const { return fSelBackColor; }
    QCheckBox* transparentBox() const { return fTransparent; }
    QIntEdit* sizeEdit() const { return fFontSize; }
    QLineEdit* fontEdit() const { return fFontName; }
    QCheckBox* boldBox() const { return fBold; }
    QCheckBox* italicBox() const { return fItalic; }
    QCheckBox* shadowedBox() const { return fShadowed; }

private:
    QColorEdit *fForeColor, *fBackColor, *fSelForeColor, *fSelBackColor;
    QCheckBox* fTransparent;
    QIntEdit* fFontSize;
    QLineEdit* fFontName;
    QCheckBox *fBold, *fItalic, *fShadowed;
};

#endif
