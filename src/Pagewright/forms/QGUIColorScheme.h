#ifndef PAGEWRIGHT_QGUICOLORSCHEME_H
#define PAGEWRIGHT_QGUICOLORSCHEME_H

#include <QWidget>

#include <cstdint>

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
    /// Writes every shown value into scheme. What the user left alone
    /// keeps the loaded bits: font flags without a box, and a transparency
    /// other than 0 or 1 while its box is as it was shown.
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
    int32_t fLoadedTransparent = 0;
    uint8_t fLoadedFontFlags = 0;
};

#endif
