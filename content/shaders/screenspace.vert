// Quads already in clip space: the loading screen, transitions and overlays.
void main()
{
    EmitPosition(vec4(inPosition.xyz, 1.0));
    vColor0 = inColor0;
    vColor1 = vec4(0.0);
    vTex0 = inTexCoord0;
    vTex1 = inTexCoord1;
    vFog = 1.0;
}
