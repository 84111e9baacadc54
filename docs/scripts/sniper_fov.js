// sniper_fov.js -- gives every sniper (a person whose type name holds SNIPER) a field of view of
// 60 degrees.
let n = 0;
for (const p of mission.find({ kind: 3, text: 'sniper' })) {
  if (p.type.toUpperCase().indexOf('SNIPER') < 0) continue;  // a name may hold the text too
  p.fov = 60;
  ++n;
}
print(n, 'snipers now see 60 degrees');
