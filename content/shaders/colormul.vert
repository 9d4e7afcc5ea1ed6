// World geometry tinted by one colour: the daylight tint of the stadium and the field.
// c0-c3 world, c64-c67 view, c72-c75 projection (rows), c18 the tint.
vec4 RowTimes(vec4 p, int first)
{
    return p.x * vc[first] + p.y * vc[first + 1] + p.z * vc[first + 2] + p.w * vc[first + 3];
}

void main()
{
    vec4 world = RowTimes(vec4(inPosition.xyz, 1.0), 0);
    vec4 eye = RowTimes(world, 64);
    EmitPosition(RowTimes(eye, 72));
    vColor0 = inColor0 * vc[18];
    vColor1 = vec4(0.0);
    vTex0 = inTexCoord0;
    vTex1 = inTexCoord1;
    vFog = 1.0;
}
