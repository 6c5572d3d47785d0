/*
 * Colours shader effect files by reusing the C++ lexer's scanning and replacing just its word
 * lists, colours and fonts. The editor asks keywords for each numbered word set; a word found in
 * set 1, 2 or 4 gets style 5, 16 or 19, and defaultColor and defaultFont give those styles their
 * look. A change to a set's number therefore has to be matched in both.
 */
#include "QsciLexerFX.h"

namespace {
// Each list ends with a blank, as the shader lexer always gave them.
const char kFunctions[]
    = "tex1D tex2D tex3D texRECT texCUBE tex1Dproj tex2Dproj tex3Dproj texRECTproj "
      "texCUBEproj tex1D_proj tex2D_proj tex3D_proj texRECT_proj texCUBE_proj "
      "tex1D_bias tex2D_bias tex3D_bias texRECT_bias texCUBE_bias offsettex2D "
      "offsettexRECT offsettex2DScaleBias offsettexRECTScaleBias tex1D_dp3 tex2D_dp3x2 "
      "texRECT_dp3x2 tex3D_dp3x3 texCUBE_dp3x3 tex_dp3x2_depth texCUBE_reflect_dp3x3 "
      "discard arbfp1 arbvp1 texCUBE_reflect_eye_dp3x3 compile and and_eq asm bitand "
      "bitor break case compl continue default do else extern for goto if not not_eq "
      "or or_eq return switch typedef while xor xor_eq ";
// Adjacent literals are joined with nothing between them, so the blank ending each line is needed:
// without it float2 and float3 would become the single word float2float3.
const char kTypes[]
    = "bool bool2 bool3 bool4 bool1x2 bool1x3 bool1x4 bool2x2 bool2x3 bool2x4 bool3x2 "
      "bool3x3 bool3x4 bool4x2 bool4x3 bool4x4 half half2 half3 half4 half1x2 half1x3 "
      "half1x4 half2x2 half2x3 half2x4 half3x2 half3x3 half3x4 half4x2 half4x3 half4x4 "
      "fixed fixed2 fixed3 fixed4 fixed1x2 fixed1x3 fixed1x4 fixed2x2 fixed2x3 "
      "fixed2x4 fixed3x2 fixed3x3 fixed3x4 fixed4x2 fixed4x3 fixed4x4 float float2 "
      "float3 float4 float1x2 float1x3 float1x4 float2x2 float2x3 float2x4 float3x2 "
      "float3x3 float3x4 float4x2 float4x3 float4x4 int int2 int3 int4 int1x2 int1x3 "
      "int1x4 int2x2 int2x3 int2x4 int3x2 int3x3 int3x4 int4x2 int4x3 int4x4 sampler1D "
      "sampler2D sampler3D samplerCUBE samplerRECT cint cfloat string texture "
      "technique pass in out inout uniform packed sampler const char double auto enum "
      "inline long register wchar_t short signed static struct union unsigned void "
      "volatile ";
const char kStates[]
    = "Space UIDesc UIName UIObject UIType UIMin UIMax UIStep UIWidget Texture "
      "MinFilter MagFilter MipFilter AddressU AddressV AddressW usage width height "
      "levels DepthBuffer format geometry cleardepth clearcolor rendertarget ps_1_1 "
      "ps_1_2 ps_1_3 vs_1_1 vs_2_0 vs_2_x ps_2_0 ps_2_x vs_3_0 ps_3_0 fp20 vp20 fp30 "
      "vp30 AddressU AddressV AddressW true false none sizeof ";
} // namespace

// false turns off case-insensitive keywords, so Texture and texture stay different words, each in
// its own list.
QsciLexerFX::QsciLexerFX(QObject* parent)
    : QsciLexerCPP(parent, false)
{
}

const char* QsciLexerFX::keywords(int set) const
{
    switch (set) {
    case 1:
        return kFunctions;
    case 2:
        return kTypes;
    case 4:
        return kStates;
    // A null result means the set has no words, which is the case for set 3.
    default:
        return nullptr;
    }
}

QColor QsciLexerFX::defaultColor(int style) const
{
    switch (style) {
    case 0:
        return QColor(128, 128, 128);
    case 1:
    case 2:
    case 3:
    case 9:
    case 15:
        return QColor(0, 127, 0);
    case 4:
        return QColor(0, 0, 127);
    case 5:
    case 10:
    case 12:
        return QColor(0, 0, 0);
    case 6:
    case 7:
        return QColor(127, 0, 0);
    case 16:
        return QColor(0, 0, 255);
    case 19:
        return QColor(0, 127, 127);
    default:
        // Calls QsciLexer rather than QsciLexerCPP, so the C++ lexer's own colours are bypassed
        // for the styles not listed.
        return QsciLexer::defaultColor(style);
    }
}

QFont QsciLexerFX::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    // Bold, 75 on the scale of 0 to 99, for the words of sets 1 and 4; types in set 2 differ by
    // colour alone.
    if (style == 5 || style == 19)
        font.setWeight(75);
    return font;
}
