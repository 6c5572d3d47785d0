#ifndef PAGEWRIGHT_FORMFACTORY_H
#define PAGEWRIGHT_FORMFACTORY_H

class QCreatable;
class QWidget;
class plCreatable;

/// Builds the form for obj as form type type (-1: the object's own class):
/// the PRC text form for the 0x2000 bit and for every class without a form
/// of its own; null (after telling the user) for a preview that does not
/// exist.
QCreatable* createObjectForm(plCreatable* obj, QWidget* parent, short type = -1);

#endif
