/*
 * Edits a colour scheme in a plain widget that other forms embed. loadScheme fills the widgets and
 * remembers the raw transparency and font flags; saveScheme combines the widgets with those
 * remembered values. The widget keeps no pointer to the scheme, so the owner passes one to each
 * call and decides when to save. Load before saving, or the remembered values are still their
 * initial zeros.
 */
#include "QGUIColorScheme.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUIColorScheme.h"
#include "QColorEdit.h"
#include "QIntEdit.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

QGUIColorScheme::QGUIColorScheme(QWidget* parent)
    : QWidget(parent)
{
    fForeColor = new QColorEdit(true, this);
    fBackColor = new QColorEdit(true, this);
    fSelForeColor = new QColorEdit(true, this);
    fSelBackColor = new QColorEdit(true, this);
    fTransparent = new QCheckBox(tr("Transparent"), this);
    fFontSize = new QIntEdit(this);
    // saveScheme narrows the size to uint8_t, so 255 is the largest value that survives; 256 would
    // be stored as 0.
    fFontSize->setRange(0, 255);
    fFontName = new QLineEdit(this);
    fBold = new QCheckBox(tr("Bold"), this);
    fItalic = new QCheckBox(tr("Italic"), this);
    fShadowed = new QCheckBox(tr("Shadowed"), this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(tr("Foreground:"), this), 0, 0);
    layout->addWidget(fForeColor, 0, 1);
    layout->addItem(new QSpacerItem(8, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 2);
    layout->addWidget(new QLabel(tr("Sel Fore:"), this), 0, 3);
    layout->addWidget(fSelForeColor, 0, 4);
    layout->addWidget(new QLabel(tr("Background:"), this), 1, 0);
    layout->addWidget(fBackColor, 1, 1);
    layout->addWidget(new QLabel(tr("Sel Back:"), this), 1, 3);
    layout->addWidget(fSelBackColor, 1, 4);
    layout->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Font:"), this), 3, 0);
    layout->addWidget(fFontName, 3, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Size:"), this), 4, 0);
    layout->addWidget(fFontSize, 4, 1);
    layout->addWidget(fTransparent, 4, 3, 1, 2);
    layout->addWidget(new QLabel(tr("Flags:"), this), 5, 0);
    auto* fontFlags = new QWidget(this);
    auto* flagRow = new QHBoxLayout(fontFlags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(fBold);
    flagRow->addWidget(fItalic);
    flagRow->addWidget(fShadowed);
    // The expanding spacer takes up the spare width and keeps the three boxes together at the
    // left.
    flagRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(fontFlags, 5, 1, 1, 4);
}

void QGUIColorScheme::loadScheme(const pfGUIColorScheme* scheme)
{
    // A default-built scheme carries exactly the values a new one gets.
    const pfGUIColorScheme defaults;
    // This may point at the local defaults, which end with this call, so the values are copied out
    // and the pointer is not kept.
    const pfGUIColorScheme* shown = scheme ? scheme : &defaults;
    fForeColor->setColor(shown->fForeColor);
    fBackColor->setColor(shown->fBackColor);
    fSelForeColor->setColor(shown->fSelForeColor);
    fSelBackColor->setColor(shown->fSelBackColor);
    // A box has only two states, so every value other than 0 shows as ticked; the number itself is
    // kept in fLoadedTransparent.
    fTransparent->setChecked(shown->fTransparent != 0);
    fFontName->setText(toQString(shown->getFontFace()));
    fFontSize->setValue(shown->fFontSize);
    fBold->setChecked(shown->fFontFlags & pfGUIColorScheme::kFontBold);
    fItalic->setChecked(shown->fFontFlags & pfGUIColorScheme::kFontItalic);
    fShadowed->setChecked(shown->fFontFlags & pfGUIColorScheme::kFontShadowed);
    // These two raw values are what saveScheme needs to give back what the boxes cannot show.
    fLoadedTransparent = shown->fTransparent;
    fLoadedFontFlags = shown->fFontFlags;
}

// The scheme must not be null, since it is written without a check. The remembered values are not
// refreshed here and stay those of the last loadScheme.
void QGUIColorScheme::saveScheme(pfGUIColorScheme* scheme) const
{
    scheme->fForeColor = fForeColor->color();
    scheme->fBackColor = fBackColor->color();
    scheme->fSelForeColor = fSelForeColor->color();
    scheme->fSelBackColor = fSelBackColor->color();
    const bool transparent = fTransparent->isChecked();
    // Compares the box with how the loaded value was shown. With 5 loaded, a ticked box writes 5
    // again and a cleared one writes 0; with 0 loaded, ticking writes 1. Ticking the box again
    // after a save that wrote 0 brings the 5 back.
    scheme->fTransparent
        = transparent == (fLoadedTransparent != 0) ? fLoadedTransparent : (transparent ? 1 : 0);
    FormPattern::writeText(scheme->fFontFace, fFontName->text());
    scheme->fFontSize = uint8_t(fFontSize->value());
    const uint8_t shownFlags = pfGUIColorScheme::kFontBold | pfGUIColorScheme::kFontItalic
        | pfGUIColorScheme::kFontShadowed;
    // Starts from the loaded flags with the three shown bits cleared, so a cleared box really
    // removes its bit while bits without a box pass through. A flag that gets a box later must
    // also be added to the mask above.
    uint8_t flags = fLoadedFontFlags & ~shownFlags;
    if (fBold->isChecked())
        flags |= pfGUIColorScheme::kFontBold;
    if (fItalic->isChecked())
        flags |= pfGUIColorScheme::kFontItalic;
    if (fShadowed->isChecked())
        flags |= pfGUIColorScheme::kFontShadowed;
    scheme->fFontFlags = flags;
}
