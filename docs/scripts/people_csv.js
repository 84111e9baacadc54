// people_csv.js -- lists the people of the mission as CSV on the output: one line each, after a
// line of column names. Positions are in metres.
function csv(v) {
  const s = String(v);
  return /[",\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}
print('id,type,name,team,x,y,z,facing,layer');
for (const p of mission.find({ kind: 3 })) {
  print([p.id, p.type, p.name, p.team, p.x / 256, p.y / 256, p.z / 256, p.facing, p.layer + 1]
            .map(csv).join(','));
}
