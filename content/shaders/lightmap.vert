// World geometry with the stadium's shadow map: the second coordinates come from the field position.
// c0-c3 world, c64-c67 view, c72-c75 projection (rows); c31 and c32 scale and offset field x and y into the map.
vec4 RowTimes(vec4 p, int first)
{
    return p.x * vc[first] + p.y * vc[first + 1] + p.z * vc[first + 2] + p.w * vc[first + 3];
}

void main()
{
    vec4 world = RowTimes(vec4(inPosition.xyz, 1.0), 0);
    vec4 eye = RowTimes(world, 64);
    EmitPosition(RowTimes(eye, 72));
    vColor0 = inColor0;
    vColor1 = vec4(0.0);
    vTex0 = inTexCoord0;
    vTex1 = vec4(world.xy * vc[31].xy + vc[32].xy, 0.0, 1.0);
    vFog = 1.0;
}
