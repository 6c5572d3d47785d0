#include "QLayerMovie.h"

#include "Objects/Surface/plLayerAnimation.h"
#include "StringConvert.h"

#include <QLineEdit>

QLayerMovie::QLayerMovie(plCreatable* obj, QWidget* parent)
    : QLayerNamedAnimation(obj, obj->ClassIndex(), tr("Movie Name:"),
        toQString(plLayerMovie::Convert(obj, true)->getMovieName()), parent)
{
}

void QLayerMovie::commitEdits()
{
    plLayerMovie::Convert(fCreatable, true)->fMovieName = toPlString(fName->text());
}
