/*
 * Turns an object and a form type into a newly built editor form. The form type holds a class
 * index in its low bits and mode bits above it. The PRC and target-list bits are settled first,
 * then a switch on the whole value picks the form of the class. Each case builds its form only if
 * the object converts to the class that form edits, and otherwise breaks out to a shared tail. The
 * tail answers a preview request with a message and null, and everything else with the PRC text
 * editor.
 */
#include "FormFactory.h"

#include "ClassNames.h"
#include "Objects/Animation/plATCEaseCurve.h"
#include "Objects/Animation/plAnimStage.h"
#include "Objects/Animation/plAnimTimeConvert.h"
#include "Objects/Audio/plAudible.h"
#include "Objects/Audio/plSound.h"
#include "Objects/Audio/plSoundBuffer.h"
#include "Objects/Audio/plWin32Sound.h"
#include "Objects/Audio/plWinAudible.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Objects/GUI/pfGUIButtonMod.h"
#include "Objects/GUI/pfGUIMenuItem.h"
#include "Objects/GUI/pfGUICheckBoxCtrl.h"
#include "Objects/GUI/pfGUIClickMapCtrl.h"
#include "Objects/GUI/pfGUIDraggableMod.h"
#include "Objects/GUI/pfGUIKnobCtrl.h"
#include "Objects/GUI/pfGUIProgressCtrl.h"
#include "Objects/GUI/pfGUIUpDownPairMod.h"
#include "Objects/GUI/pfGUIListBoxMod.h"
#include "Objects/GUI/pfGUIMultiLineEditCtrl.h"
#include "Objects/GUI/pfGUITextBoxMod.h"
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"
#include "Objects/GUI/pfGUISkin.h"
#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/GUI/pfGUIPopUpMenu.h"
#include "Objects/Modifier/plCollisionDetector.h"
#include "Objects/Modifier/plDetectorModifier.h"
#include "Objects/Modifier/plImageLibMod.h"
#include "Objects/Modifier/plInterfaceInfoModifier.h"
#include "Objects/Modifier/plMsgForwarder.h"
#include "Objects/Modifier/plMultistageBehMod.h"
#include "Objects/Modifier/plOneShotMod.h"
#include "Objects/Modifier/plShadowMaster.h"
#include "Objects/Modifier/plSpawnModifier.h"
#include "Objects/Python/plPythonFileMod.h"
#include "Objects/Modifier/plModifier.h"
#include "Objects/Scene/plAudioInterface.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSceneNode.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/Modifier/plFadeOpacityMod.h"
#include "Objects/Scene/plSimulationInterface.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayer.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "Prompts.h"
#include "QATCEaseCurve.h"
#include "QAnimStage.h"
#include "QAnimTimeConvert.h"
#include "QAudible.h"
#include "QAudioInterface.h"
#include "QCoordinateInterface.h"
#include "QCubicEnvironmap.h"
#include "QDynamicTextMap.h"
#include "QSceneObj_Preview.h"
#include "QMipmap.h"
#include "QMipmap_Preview.h"
#include "QDrawInterface.h"
#include "QGUIButtonMod.h"
#include "QGUIMenuItem.h"
#include "QGUICheckBoxCtrl.h"
#include "QGUIClickMapCtrl.h"
#include "QGUIDraggableMod.h"
#include "QGUIKnobCtrl.h"
#include "QGUIProgressCtrl.h"
#include "QGUIUpDownPairMod.h"
#include "QGUIListBoxMod.h"
#include "QGUIMultiLineEditCtrl.h"
#include "QGUITextBoxMod.h"
#include "QGUIDynDisplayCtrl.h"
#include "QGUIRadioGroupCtrl.h"
#include "QGUISkin.h"
#include "QGUIControlMod.h"
#include "QGUIDialogMod.h"
#include "QGUIPopUpMenu.h"
#include "QMultistageBehMod.h"
#include "QCollisionDetector.h"
#include "QDetectorModifier.h"
#include "QImageLibMod.h"
#include "QInterfaceInfoModifier.h"
#include "QMsgForwarder.h"
#include "QOneShotMod.h"
#include "QPythonFileMod.h"
#include "QShadowMaster.h"
#include "QSpawnModifier.h"
#include "QSoundBuffer.h"
#include "QWin32Sound.h"
#include "QWinAudible.h"
#include "QWinSound.h"
#include "QFadeOpacityMod.h"
#include "QLayer.h"
#include "QLayerAnimation.h"
#include "QLayerLinkAnimation.h"
#include "QLayerMovie.h"
#include "QLayerSDLAnimation.h"
#include "QMaterial.h"
#include "QPrcEditor.h"
#include "QSceneNode.h"
#include "QSceneObject.h"
#include "QSimulationInterface.h"
#include "QSynchedObject.h"
#include "QTargetList.h"

#include <QCoreApplication>

// Callers must be ready for null, which comes only from the preview branch at the end. The type
// may name a class other than the object's own, as when FormPattern::basePartLink opens a base
// part of the same object, so type picks the case and Convert then tests obj against it. For
// example, 793 asks for a plATCEaseCurve form, 0x2319 (793 with the PRC bit) gives the PRC editor,
// and 0x1319 (793 with the preview bit) matches no label and ends in the message.
QCreatable* createObjectForm(plCreatable* obj, QWidget* parent, short type)
{
    // The default has to be replaced before the bit tests: -1 as an unsigned short is 0xFFFF,
    // which has the PRC bit set and would open the text editor for every object. obj is
    // dereferenced here, so it must not be null. The result goes back into type because the
    // message at the end takes the class name from it.
    if (type == -1)
        type = obj->ClassIndex();
    // Kept unsigned for the switch: a short with the 0x8000 bit set is negative and stays so when
    // widened to int, while the unsigned value compares with the labels as it is written.
    const unsigned short form = static_cast<unsigned short>(type);

    // Tested first, so the PRC bit wins over the other bits: 0x3319 opens as PRC text and not as a
    // preview. No conversion test is needed, as this editor takes the object whatever its class.
    if (form & kFormPrc)
        return new QPrcEditor(obj, parent);

    // Each form is built only for an object that converts to its class; one
    // that does not (kept as raw data) falls through to the PRC text form.
    if (form & kFormTargetList) {
        // The class index in the low bits plays no part here. Whether the object converts to
        // plModifier decides alone, so modifier classes need no label of their own for this form.
        if (plModifier::Convert(obj, false))
            return new QTargetList(obj, parent);
        // Returning here keeps values with the 0x4000 bit away from the switch, whose labels do
        // not include it, and from the preview message below.
        return new QPrcEditor(obj, parent);
    }

    // The value is compared with its preview bit still in it, so a class's plain form and its
    // preview are separate cases. A class gets a form only through a label of its own: one derived
    // from a listed class still goes to the default unless it is listed too. A label written as a
    // number must not equal a named one, since duplicate labels do not compile.
    switch (form) {
    // The forms of the classes that have one are added here as they are built.
    case plSceneNode::kClassIndex:
        if (plSceneNode::Convert(obj, false))
            return new QSceneNode(obj, parent);
        // A failed conversion leaves the switch for the tail, which still gives the user an
        // editor. Without the break, control would run on into the next class's test.
        break;
    case plSceneObject::kClassIndex:
        if (plSceneObject::Convert(obj, false))
            return new QSceneObject(obj, parent);
        break;
    case plLayer::kClassIndex:
    // plLayerDepth shares the plain layer form, so the test for both labels is against plLayer,
    // the class that form edits.
    case plLayerDepth::kClassIndex:
        if (plLayer::Convert(obj, false))
            return new QLayer(obj, parent);
        break;
    case plLayerAnimation::kClassIndex:
        if (plLayerAnimation::Convert(obj, false))
            return new QLayerAnimation(obj, parent);
        break;
    case plLayerLinkAnimation::kClassIndex:
        if (plLayerLinkAnimation::Convert(obj, false))
            return new QLayerLinkAnimation(obj, parent);
        break;
    case plLayerMovie::kClassIndex:
    // The Bink and AVI layers have no forms of their own. They open in the movie form and are
    // tested against plLayerMovie.
    case plLayerBink::kClassIndex:
    case plLayerAVI::kClassIndex:
        if (plLayerMovie::Convert(obj, false))
            return new QLayerMovie(obj, parent);
        break;
    case plLayerSDLAnimation::kClassIndex:
        if (plLayerSDLAnimation::Convert(obj, false))
            return new QLayerSDLAnimation(obj, parent);
        break;
    case plFadeOpacityMod::kClassIndex:
        if (plFadeOpacityMod::Convert(obj, false))
            return new QFadeOpacityMod(obj, parent);
        break;
    // Texture forms.
    case plMipmap::kClassIndex:
        if (plMipmap::Convert(obj, false))
            return new QMipmap(obj, parent);
        break;
    // Class indices stay below 0x500, so the 0x1000 bit cannot collide with them and this label
    // differs from the plain plMipmap case. If the conversion fails, the preview bit is still set
    // at the tail, so the user gets the message and not a text editor.
    case kFormPreview | plMipmap::kClassIndex:
        if (plMipmap::Convert(obj, false))
            return new QMipmap_Preview(obj, parent);
        break;
    // This and the plMipmap case above are the two previews on offer. A new one needs a label of
    // this shape, or its requests end in the message.
    case kFormPreview | plSceneObject::kClassIndex:
        if (plSceneObject::Convert(obj, false))
            return new QSceneObj_Preview(obj, parent);
        break;
    case plCubicEnvironmap::kClassIndex:
        if (plCubicEnvironmap::Convert(obj, false))
            return new QCubicEnvironmap(obj, parent);
        break;
    case plDynamicTextMap::kClassIndex:
        if (plDynamicTextMap::Convert(obj, false))
            return new QDynamicTextMap(obj, parent);
        break;
    case hsGMaterial::kClassIndex:
        if (hsGMaterial::Convert(obj, false))
            return new QMaterial(obj, parent);
        break;
    // Useful mainly with an explicit type: an object of a derived class opens here when a link
    // asks for this base part, while its own index leads to its own form.
    case plSynchedObject::kClassIndex:
        if (plSynchedObject::Convert(obj, false))
            return new QSynchedObject(obj, parent);
        break;
    // Object interface forms.
    case plAudioInterface::kClassIndex:
        if (plAudioInterface::Convert(obj, false))
            return new QAudioInterface(obj, parent);
        break;
    case plCoordinateInterface::kClassIndex:
        if (plCoordinateInterface::Convert(obj, false))
            return new QCoordinateInterface(obj, parent);
        break;
    case plDrawInterface::kClassIndex:
        if (plDrawInterface::Convert(obj, false))
            return new QDrawInterface(obj, parent);
        break;
    case plSimulationInterface::kClassIndex:
        if (plSimulationInterface::Convert(obj, false))
            return new QSimulationInterface(obj, parent);
        break;
    // Animation timing and multistage forms.
    case plAnimTimeConvert::kClassIndex:
        if (plAnimTimeConvert::Convert(obj, false))
            return new QAnimTimeConvert(obj, parent);
        break;
    // Three neighbouring indices share one form, because the test is against plATCEaseCurve and
    // not against a class for each number.
    case 793:
    case 794:
    case 795:
        if (plATCEaseCurve::Convert(obj, false))
            return new QATCEaseCurve(obj, parent);
        break;
    case plAnimStage::kClassIndex:
        if (plAnimStage::Convert(obj, false))
            return new QAnimStage(obj, parent);
        break;
    case plMultistageBehMod::kClassIndex:
        if (plMultistageBehMod::Convert(obj, false))
            return new QMultistageBehMod(obj, parent);
        break;
    // Modifier and detector forms.
    case plImageLibMod::kClassIndex:
        if (plImageLibMod::Convert(obj, false))
            return new QImageLibMod(obj, parent);
        break;
    case plMsgForwarder::kClassIndex:
        if (plMsgForwarder::Convert(obj, false))
            return new QMsgForwarder(obj, parent);
        break;
    case plInterfaceInfoModifier::kClassIndex:
        if (plInterfaceInfoModifier::Convert(obj, false))
            return new QInterfaceInfoModifier(obj, parent);
        break;
    // The group is not a full range: 212 is left out, so these labels cannot be folded into 211 to
    // 214.
    case 211:
    case 213:
    case 214:
        if (plShadowMaster::Convert(obj, false))
            return new QShadowMaster(obj, parent);
        break;
    case plOneShotMod::kClassIndex:
        if (plOneShotMod::Convert(obj, false))
            return new QOneShotMod(obj, parent);
        break;
    case plSpawnModifier::kClassIndex:
        if (plSpawnModifier::Convert(obj, false))
            return new QSpawnModifier(obj, parent);
        break;
    // These indices share the plCollisionDetector form. An object that carries one of them but
    // does not convert to that class is edited as PRC text.
    case 44:
    case 243:
    case 252:
        if (plCollisionDetector::Convert(obj, false))
            return new QCollisionDetector(obj, parent);
        break;
    // Close numbers can lead to different forms: 43 is tested against plDetectorModifier here, 44
    // against plCollisionDetector above. The order of the two groups does not matter, as each
    // value matches one label.
    case 36:
    case 43:
        if (plDetectorModifier::Convert(obj, false))
            return new QDetectorModifier(obj, parent);
        break;
    case plPythonFileMod::kClassIndex:
        if (plPythonFileMod::Convert(obj, false))
            return new QPythonFileMod(obj, parent);
        break;
    // Audible and sound-buffer forms.
    case 18:
    // 18 and 19 open the plAudible form, while 20 just below has the plWinAudible one, so a number
    // moved between the groups changes both the test and the form.
    case 19:
        if (plAudible::Convert(obj, false))
            return new QAudible(obj, parent);
        break;
    case 20:
    case 83:
        if (plWinAudible::Convert(obj, false))
            return new QWinAudible(obj, parent);
        break;
    // The form's name differs from the class it serves: QWinSound edits a plain plSound, while the
    // four numbered sound cases below use QWin32Sound.
    case plSound::kClassIndex:
        if (plSound::Convert(obj, false))
            return new QWinSound(obj, parent);
        break;
    // One form serves four scattered indices, and the test against plWin32Sound guards them all.
    case 73:
    case 132:
    case 141:
    case 150:
        if (plWin32Sound::Convert(obj, false))
            return new QWin32Sound(obj, parent);
        break;
    case plSoundBuffer::kClassIndex:
        if (plSoundBuffer::Convert(obj, false))
            return new QSoundBuffer(obj, parent);
        break;
    // GUI control forms.
    case 163:
    // Only the indices listed here get the general control form. The controls below have labels of
    // their own, so they reach their specific forms even where they would also convert to
    // pfGUIControlMod.
    case 172:
    case 185:
        if (pfGUIControlMod::Convert(obj, false))
            return new QGUIControlMod(obj, parent);
        break;
    case pfGUIDialogMod::kClassIndex:
        if (pfGUIDialogMod::Convert(obj, false))
            return new QGUIDialogMod(obj, parent);
        break;
    case pfGUIButtonMod::kClassIndex:
        if (pfGUIButtonMod::Convert(obj, false))
            return new QGUIButtonMod(obj, parent);
        break;
    case pfGUIMenuItem::kClassIndex:
        if (pfGUIMenuItem::Convert(obj, false))
            return new QGUIMenuItem(obj, parent);
        break;
    case pfGUICheckBoxCtrl::kClassIndex:
        if (pfGUICheckBoxCtrl::Convert(obj, false))
            return new QGUICheckBoxCtrl(obj, parent);
        break;
    case pfGUIClickMapCtrl::kClassIndex:
        if (pfGUIClickMapCtrl::Convert(obj, false))
            return new QGUIClickMapCtrl(obj, parent);
        break;
    case pfGUIDraggableMod::kClassIndex:
        if (pfGUIDraggableMod::Convert(obj, false))
            return new QGUIDraggableMod(obj, parent);
        break;
    case pfGUIKnobCtrl::kClassIndex:
        if (pfGUIKnobCtrl::Convert(obj, false))
            return new QGUIKnobCtrl(obj, parent);
        break;
    case pfGUIProgressCtrl::kClassIndex:
        if (pfGUIProgressCtrl::Convert(obj, false))
            return new QGUIProgressCtrl(obj, parent);
        break;
    case pfGUIUpDownPairMod::kClassIndex:
        if (pfGUIUpDownPairMod::Convert(obj, false))
            return new QGUIUpDownPairMod(obj, parent);
        break;
    case pfGUIListBoxMod::kClassIndex:
        if (pfGUIListBoxMod::Convert(obj, false))
            return new QGUIListBoxMod(obj, parent);
        break;
    case pfGUIMultiLineEditCtrl::kClassIndex:
        if (pfGUIMultiLineEditCtrl::Convert(obj, false))
            return new QGUIMultiLineEditCtrl(obj, parent);
        break;
    case pfGUITextBoxMod::kClassIndex:
        if (pfGUITextBoxMod::Convert(obj, false))
            return new QGUITextBoxMod(obj, parent);
        break;
    case pfGUIDynDisplayCtrl::kClassIndex:
        if (pfGUIDynDisplayCtrl::Convert(obj, false))
            return new QGUIDynDisplayCtrl(obj, parent);
        break;
    case pfGUIRadioGroupCtrl::kClassIndex:
        if (pfGUIRadioGroupCtrl::Convert(obj, false))
            return new QGUIRadioGroupCtrl(obj, parent);
        break;
    case pfGUISkin::kClassIndex:
        if (pfGUISkin::Convert(obj, false))
            return new QGUISkin(obj, parent);
        break;
    case pfGUIPopUpMenu::kClassIndex:
        if (pfGUIPopUpMenu::Convert(obj, false))
            return new QGUIPopUpMenu(obj, parent);
        break;
    // Classes without a form, and 0x8000 alone, come through here to the same tail as the failed
    // conversions.
    default:
        break;
    }

    // A preview request must not fall back to the text editor, because the caller asked for a
    // picture and not for something to edit. For example, 0x1319 stops here, while plain 793 with
    // a failed conversion passes on to the PRC form.
    if ((form & kFormPreview) && !(form & kFormTargetList)) {
        // classDisplayName ignores the preview bit, so type can be passed with its bits and the
        // message still names the class.
        Prompts::information(parent, QCoreApplication::translate("createObjectForm", "Oops"),
            QCoreApplication::translate(
                "createObjectForm", "No previewer is currently available for %1")
                .arg(classDisplayName(type)));
        // Null tells the caller that no form was made and that the user has already been told.
        return nullptr;
    }
    // Every object without a form of its own is edited as PRC text.
    return new QPrcEditor(obj, parent);
}
