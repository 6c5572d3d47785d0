/*
 * Fills the shared name form with a movie's file name and writes the edited text back in
 * commitEdits.
 */
#include "QLayerMovie.h"

#include "FormPattern.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "StringConvert.h"

#include <QLineEdit>

// The object's own class index is passed on, as several movie classes share this form.
QLayerMovie::QLayerMovie(plCreatable* obj, QWidget* parent)
    : QLayerNamedAnimation(obj, obj->ClassIndex(), tr("Movie Name:"),
        toQString(plLayerMovie::Convert(obj, true)->getMovieName()), parent)
{
}

void QLayerMovie::commitEdits()
{
    FormPattern::writeText(plLayerMovie::Convert(fCreatable, true)->fMovieName, fName->text());
}
