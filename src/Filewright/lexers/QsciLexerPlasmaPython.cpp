/*
 * Restyles QScintilla's Python lexer for the engine's scripts by swapping its word sets and
 * default looks, while the lexing itself stays with the library. The overrides answer for the
 * styles this class changes and pass the rest to QsciLexerPython, or straight to QsciLexer where
 * the plain look is wanted. The API names take a second path: they are no keyword set but a
 * sub-style that applyApiStyle creates in one editor once the lexer is attached. apiStyle later
 * asks that editor for the number, so the lexer object stores nothing.
 */
#include "QsciLexerPlasmaPython.h"

#include <Qsci/qsciscintilla.h>

namespace {
// Adjacent literals are joined with nothing between them, so a line that another one follows must
// end in a blank; without it "exec" and "finally" would become one word, "execfinally", and
// neither would be coloured. exec and print are listed because they are statements in Python 2.
const char kKeywords[] = "and as assert break class continue def del elif else except exec "
                         "finally for from global if import in is lambda not or pass print "
                         "raise return try while with yield";
// Held apart from kKeywords so that these words reach the lexer as set 2 and get style 14,
// BuiltInConstant. A word put in both lists would show as Keyword, since Scintilla's Python lexer
// tests set 1 first. self is an ordinary name in Python but is coloured along with the constants.
const char kConstants[] = "Ellipsis False None self True";
// The names of the engine's Python interface.
const char kApi[]
    = "PtAcceptInviteInGame PtAmCCR PtAttachObject PtAtTimeCallback PtAvatarEnterAFK "
      "PtAvatarEnterLookingAtKI PtAvatarEnterUsePersBook PtAvatarExitAFK "
      "PtAvatarExitLookingAtKI PtAvatarExitUsePersBook PtAvatarSitOnGround "
      "PtAvatarSpawnNext PtCanShadowCast PtChangeAvatar PtChangePlayerName PtCheckVisLOS "
      "PtCheckVisLOSFromCursor PtClearCameraStack PtClearOfferBookMode "
      "PtClearPrivateChatList PtClearTimerCallbacks PtConsole PtConsoleNet "
      "PtCreatePublicAge PtDebugAssert PtDetachObject PtDirtySyncClients PtDirtySyncState "
      "PtDisableAvatarCursorFade PtDisableAvatarJump PtDisableControlKeyEvents "
      "PtDisableForwardMovement PtDisableMouseMovement PtDisableMovementKeys "
      "PtDisableRenderScene PtDisableShadows PtEmoteAvatar PtEnableAvatarCursorFade "
      "PtEnableAvatarJump PtEnableControlKeyEvents PtEnableForwardMovement "
      "PtEnableMouseMovement PtEnableMovementKeys PtEnableRenderScene PtEnableShadows "
      "PtExcludeRegionSet PtExcludeRegionSetNow PtFadeIn PtFadeLocalAvatar PtFadeOut "
      "PtFakeLinkAvatarToObject PtFindSceneobject PtFirstPerson PtFogSetDefColor "
      "PtFogSetDefExp PtFogSetDefExp2 PtFogSetDefLinear PtGetAgeInfo PtGetAgeName "
      "PtGetAgeSDL PtGetAgeTime PtGetAgeTimeOfDayPercent PtGetAvatarKeyFromClientID "
      "PtGetCameraNumber PtGetClientIDFromAvatarKey PtGetClientName PtGetControlEvents "
      "PtGetDefaultSpawnPoint PtGetDialogFromString PtGetDialogFromTagID PtGetDniTime "
      "PtGetFrameDeltaTime PtGetGameTime PtGetLanguage PtGetLocalAvatar PtGetLocalClientID "
      "PtGetLocalKILevel PtGetLocalPlayer PtGetMouseTurnSensitivity PtGetNumCameras "
      "PtGetNumParticles PtGetNumRemotePlayers PtGetPlayerList "
      "PtGetPlayerListDistanceSorted PtGetPrevAgeInfo PtGetPrevAgeName PtGetPublicAgeList "
      "PtGetPythonLoggingLevel PtGetServerTime PtGetShadowVisDistance PtGetTime "
      "PtGMTtoDniTime PtGUICursorDimmed PtGUICursorOff PtGUICursorOn PtHideDialog "
      "PtIsCCRAway PtIsClickToTurn PtIsCurrentBrainHuman PtIsDemoMode PtIsDialogLoaded "
      "PtIsEnterChatModeKeyBound PtIsInternalRelease PtIsMouseInverted PtIsShadowsEnabled "
      "PtIsSinglePlayerMode PtKillParticles PtLimitAvatarLOD PtLoadAvatarModel "
      "PtLoadBookGUI PtLoadDialog PtLoadJPEGFromDisk PtMaxListenDistSq PtMaxListenListSize "
      "PtNotifyOffererLinkAccepted PtNotifyOffererLinkCompleted "
      "PtNotifyOffererLinkRejected PtPageInHold PtPageInNode PtPageOutNode PtPrintToScreen "
      "PtRateIt PtRebuildCameraStack PtRecenterCamera PtRemovePublicAge PtRequestLOSScreen "
      "PtSaveScreenShot PtSendChatToCCR PtSendKIGZMarkerMsg PtSendKIMessage "
      "PtSendKIMessageInt PtSendPetitionToCCR PtSendPrivateChatList PtSendRTChat "
      "PtSetAlarm PtSetBehaviorLoopCount PtSetClearColor PtSetClickToTurn PtSetGamma2 "
      "PtSetGlobalClickability PtSetLightAnimStart PtSetLightValue "
      "PtSetMoueTurnSensitivity PtSetMouseInverted PtSetMouseUniverted PtSetOfferBookMode "
      "PtSetParticleDissentPoint PtSetParticleOffset PtSetPythonLoggingLevel "
      "PtSetShadowVisDistance PtSetShareSpawnPoint PtSetUndoLimit PtShootBulletFromObject "
      "PtShootBulletFromScreen PtShowDialog PtStartScreenCapture "
      "PtToggleAvatarClickability PtTransferParticlesToObject PtUnloadAllBookGUIs "
      "PtUnloadBookGUI PtUnloadDialog PtUsingUnicode PtValidateKey PtWasLocallyNotified "
      "PtWearMaintainerSuit PtWhatGUIControlType PtYesNoDialog "
      "PtAnimEventDetectorSendCallback PtAnimateNextCamTransition PtCameraGlanceDown "
      "PtCameraShakeOn PtCancelTimerCallback PtClearCamLookAt PtClearSubtitle "
      "PtClosestNode PtCreateImageFromBuffer PtDetachAnimation PtDisableSubtitleRendering "
      "PtDrawUnformattedSubtitle PtDrawUntimedSubtitle PtEnableInput PtEnableMovement "
      "PtEnablePlanarReflections PtEnableSubtitleRendering PtFindActivatorAndAdd "
      "PtFindResponderAndAdd PtForceCursorHidden PtForceCursorShown PtForceFirstPersonCam "
      "PtForceMouseLook PtForceOutOfLadder PtGetCameraShakeIntensity "
      "PtGetDefaultDisplayParams PtGetDesktopColorDepth PtGetDesktopHeight "
      "PtGetDesktopWidth PtGetDraggableValue PtGetDynamicPath PtGetGamma2 PtGetGlobalSDL "
      "PtGetGlobalSDLVar PtGetLocalizedString PtGetNumResponderStates PtGetPathSeperator "
      "PtGetPlayerKey PtGetRelativeSubtitleSize PtGetSavePath PtGetStaticPath "
      "PtGetSubtitleAnimationText PtGetSupportedDisplayModes PtGetUntimedSubtitleText "
      "PtInALadder PtIsExpertMode PtIsMacClient PtIsNoviceMode PtIsNovicePlusMode "
      "PtKillSubtitleAnimation PtLoadAgePage PtLoadAgePages PtPlaySubtitleAnimation "
      "PtReloadModule PtRemoveDirTree PtResetSDLPath PtSendPythonNotify PtSetCamCutAlways "
      "PtSetCamLookAt PtSetCamLookAtTolerance PtSetCameraShake PtSetCursor PtSetExpertMode "
      "PtSetGraphicsOptions PtSetMouseTurnSensitivity PtSetNoviceMode PtSetNovicePlusMode "
      "PtSetRelativeSubtitleSize PtSetSubtitleStyle PtTakeScreenShot PtUnloadPage "
      "PtValidateSavePath PtCamCutAroundObstructions PtCenterCamera PtDisableAutoSave "
      "PtEnableGlow PtEnableTurning PtGetBranchId PtGetBuildId PtGetClearColor "
      "PtGetMaxAnisotropicSamples PtGetMaxAntiAlias PtGetProductId PtGetProductLongName "
      "PtGetProductSafeName PtGetProductString PtGrabNextControllerAxis "
      "PtGrabNextControllerButton PtIsDebugBuild PtLoadTargaFromDisk PtLockCamera "
      "PtPausePhysics PtPumpSpinner PtRequestLOSFromObject PtSetFootstepSurface "
      "ptAgeInfoStruct ptAgeInfoStructRef ptAgeLinkStruct ptAgeLinkStructRef ptAgeVault "
      "ptAnimation ptAudioControl ptAvatar ptBook ptCamera ptCCRAge ptCCRMgr "
      "ptCCRPlayerInfo ptClimbingWallMsg ptColor ptDniCoordinates ptDniInfoSource ptDraw "
      "ptDynamicMap ptGUIControl ptGUIControlButton ptGUIControlCheckBox "
      "ptGUIControlClickMap ptGUIControlDragBar ptGUIControlDraggable "
      "ptGUIControlDynamicText ptGUIControlEditBox ptGUIControlKnob ptGUIControlListBox "
      "ptGUIControlMultiLineEdit ptGUIControlProgress ptGUIControlRadioGroup "
      "ptGUIControlTextBox ptGUIControlUpDownPair ptGUIControlValue ptGUIDialog "
      "ptGUIPopUpMenu ptGUISkin ptImage ptInputInterface ptKey ptKeyMap ptMarkerMgr "
      "ptMatrix44 ptMoviePlayer ptNetLinkingMgr ptNotify ptParticle ptPhysics ptPlayer "
      "ptPoint3 ptPythonMsg ptSceneobject ptSDL ptSDLStateDataRecord ptSimpleStateVariable "
      "ptSpawnPointInfo ptSpawnPointInfoRef ptStatusLog ptStream ptSwimCurrentInterface "
      "ptVault ptVaultAgeInfoNode ptVaultAgeLinkNode ptVaultChronicleNode "
      "ptVaultFolderNode ptVaultImageNode ptVaultMarkerListNode ptVaultMarkerNode "
      "ptVaultNode ptVaultNodeRef ptVaultPlayerInfoListNode ptVaultPlayerInfoNode "
      "ptVaultSDLNode ptVaultSystemNode ptVaultTextNoteNode ptVector3 ptWaveSet "
      "pyVaultAgeInfoListNode ptBlower ptClientSessionMgr ptCluster ptFileStream "
      "ptGUIControlCredits ptGUISketchControl ptGrassShader ptLinkToAgeEffectsInfo "
      "ptLinkToAgeInfo ptLocation ptMemBuffer ptPerceptron ptQuaternion ptSDLVar "
      "ptSDLAgeTimeElapsedVar ptSDLAgeTimeOfDayVar ptSDLBoolVar ptSDLBufferVar "
      "ptSDLByteVar ptSDLCharVar ptSDLDoubleVar ptSDLDynArrayBoolVar "
      "ptSDLDynArrayBufferVar ptSDLDynArrayByteVar ptSDLDynArrayCharVar "
      "ptSDLDynArrayDoubleVar ptSDLDynArrayFloatVar ptSDLDynArrayIntVar "
      "ptSDLDynArrayMatrix44Var ptSDLDynArrayPoint3Var ptSDLDynArrayQuaternionVar "
      "ptSDLDynArrayRGBAVar ptSDLDynArrayStringVar ptSDLDynArrayStructVar "
      "ptSDLDynArrayTimeVar ptSDLDynArrayUIntVar ptSDLDynArrayUoidVar "
      "ptSDLDynArrayVector3Var ptSDLFixedArrayBoolVar ptSDLFixedArrayBufferVar "
      "ptSDLFixedArrayByteVar ptSDLFixedArrayCharVar ptSDLFixedArrayDoubleVar "
      "ptSDLFixedArrayFloatVar ptSDLFixedArrayIntVar ptSDLFixedArrayMatrix44Var "
      "ptSDLFixedArrayPoint3Var ptSDLFixedArrayQuaternionVar ptSDLFixedArrayRGBAVar "
      "ptSDLFixedArrayStringVar ptSDLFixedArrayStructVar ptSDLFixedArrayTimeVar "
      "ptSDLFixedArrayUIntVar ptSDLFixedArrayUoidVar ptSDLFixedArrayVector3Var "
      "ptSDLFloatVar ptSDLGameTimeElapsedVar ptSDLIntVar ptSDLMatrix44Var ptSDLPoint3Var "
      "ptSDLQuaternionVar ptSDLRGBAVar ptSDLStringVar ptSDLStructVar ptSDLTimeVar "
      "ptSDLUIntVar ptSDLUoidVar ptSDLVector3Var ptUnifiedTime ptUoid";
} // namespace

QsciLexerPlasmaPython::QsciLexerPlasmaPython(QObject* parent)
    : QsciLexerPython(parent)
{
}

// Hands out the same array that applyApiStyle gives to the editor, so a list built from it agrees
// with what is coloured. The text has static storage: it stays valid for the whole run of the
// program and must not be freed.
const char* QsciLexerPlasmaPython::apiWords()
{
    return kApi;
}

// Sets are numbered from 1, and the answers replace the word lists of QsciLexerPython instead of
// adding to them, so a word missing here is no keyword at all. Null means that there are no words
// for a set.
const char* QsciLexerPlasmaPython::keywords(int set) const
{
    switch (set) {
    case 1:
        return kKeywords;
    case 2:
        return kConstants;
    default:
        return nullptr;
    }
}

// QScintilla takes an empty description to mean an unused style, so naming style 14 also marks it
// as one whose colour and font are to be set.
QString QsciLexerPlasmaPython::description(int style) const
{
    if (style == BuiltInConstant)
        return tr("Built-In Constants");
    return QsciLexerPython::description(style);
}

// A style is answered in one of three ways: with a colour of this class, with the general text
// colour of QsciLexer, or, for numbers not named here, with the colour QsciLexerPython has for it.
QColor QsciLexerPlasmaPython::defaultColor(int style) const
{
    switch (style) {
    case Default:
        return QColor(128, 128, 128);
    case Comment:
    case CommentBlock:
        return QColor(0, 127, 0);
    case Number:
    case ClassName:
        return QColor(0, 0, 127);
    case DoubleQuotedString:
    case SingleQuotedString:
    case TripleSingleQuotedString:
    case TripleDoubleQuotedString:
    case UnclosedString:
        return QColor(127, 0, 0);
    // Black sets keywords apart from the grey of Default, but it is the weight given in
    // defaultFont that makes them stand out from other dark text.
    case Keyword:
        return QColor(0, 0, 0);
    case FunctionMethodName:
        return QColor(127, 127, 0);
    case Operator:
    case Identifier:
        // The qualified call steps over QsciLexerPython, so operators and identifiers follow the
        // general text colour and not the Python scheme.
        return QsciLexer::defaultColor(style);
    case BuiltInConstant:
        return QColor(0, 127, 127);
    case Decorator:
        return QColor(127, 127, 127);
    default:
        return QsciLexerPython::defaultColor(style);
    }
}

// Starts from the general font, so comments and strings do not pick up the fonts QsciLexerPython
// has for them. Number (2) comes back unchanged, Keyword (5) with weight 75 and Decorator (15) in
// italics, while a style numbered 16 or more is left to QsciLexerPython.
QFont QsciLexerPlasmaPython::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    switch (style) {
    case Keyword:
    case ClassName:
    case BuiltInConstant:
        font.setWeight(75);
        return font;
    case Decorator:
        font.setItalic(true);
        return font;
    default:
        return style <= Decorator ? font : QsciLexerPython::defaultFont(style);
    }
}

// The tinted background makes a string with a missing quote easy to spot; it is the same tint that
// QsciLexerSDL uses for its unclosed strings.
QColor QsciLexerPlasmaPython::defaultPaper(int style) const
{
    if (style == UnclosedString)
        return QColor(224, 192, 224);
    return QsciLexerPython::defaultPaper(style);
}

// The order of the steps matters: the old sub-style is freed, a new one allocated, its words and
// look are set under the number that came back, and the text is restyled last. Because of the
// first step a repeated call replaces the earlier sub-style instead of taking up a second one. The
// changes are made in the editor, so a second editor needs its own call.
int QsciLexerPlasmaPython::applyApiStyle(QsciScintilla* editor) const
{
    // The editing component's Python module takes extra word lists as
    // sub-styles of its identifier style.
    editor->SendScintilla(QsciScintillaBase::SCI_FREESUBSTYLES);
    // Asks for one style below Identifier. Scintilla picks the number, so other code has to get it
    // from the return value or from apiStyle and must not assume a fixed one.
    const long style = editor->SendScintilla(
        QsciScintillaBase::SCI_ALLOCATESUBSTYLES, static_cast<unsigned long>(Identifier), 1L);
    // A negative answer means that no sub-style could be allocated, for example because the lexer
    // in use does not support them. Going on would send a negative number as the style in the
    // calls below.
    if (style < 0)
        return -1;
    // SendScintilla is overloaded on its argument types. The cast to unsigned long selects the
    // form that takes a string here, and the forms for a colour or a plain number further down.
    editor->SendScintilla(
        QsciScintillaBase::SCI_SETIDENTIFIERS, static_cast<unsigned long>(style), kApi);
    // This is the font defaultFont also returns for Identifier, so the API names differ from other
    // identifiers in colour and not in shape or size.
    const QFont font = QsciLexer::defaultFont(Identifier);
    // SCI_STYLESETFONT gets a bare pointer into these bytes, so they are kept in a variable that
    // outlives the call.
    const QByteArray family = font.family().toUtf8();
    const QColor purple(127, 0, 127);
    // description() and the default methods are not written for the allocated number, so the look
    // is set attribute by attribute.
    editor->SendScintilla(
        QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style), purple);
    // paper() gives the identifier background now in force, including one changed from the
    // default, so the names do not show as patches.
    editor->SendScintilla(
        QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(style), paper(Identifier));
    editor->SendScintilla(
        QsciScintillaBase::SCI_STYLESETFONT, static_cast<unsigned long>(style), family.constData());
    editor->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, static_cast<unsigned long>(style),
        static_cast<long>(font.pointSize()));
    // The range from 0 to -1 is the whole document. Text styled before the word list was set would
    // otherwise keep the plain identifier style until something else had it styled again.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    return static_cast<int>(style);
}

// Reads the number back from the editor instead of remembering it, so it needs no lexer object and
// still answers correctly after applyApiStyle has run again and been given another number.
int QsciLexerPlasmaPython::apiStyle(QsciScintilla* editor)
{
    const long count = editor->SendScintilla(
        QsciScintillaBase::SCI_GETSUBSTYLESLENGTH, static_cast<unsigned long>(Identifier));
    // With no sub-style allocated there is no meaningful start number to ask for, so the caller
    // gets the same -1 that applyApiStyle uses for failure.
    if (count <= 0)
        return -1;
    // applyApiStyle allocates a single style, so the start of the block is the API style itself.
    return static_cast<int>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETSUBSTYLESSTART, static_cast<unsigned long>(Identifier)));
}
