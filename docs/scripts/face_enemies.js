// face_enemies.js -- turns every enemy (team 2: people and vehicles) to face the player's squad
// (the people of team 1, taken at their centre).
const squad = mission.find({ kind: 3, team: 1 });
if (squad.length === 0) throw new Error('the mission has no people on team 1');
let cx = 0, cy = 0;
for (const p of squad) { cx += p.x; cy += p.y; }
cx /= squad.length;
cy /= squad.length;

let turned = 0;
for (const e of mission.find({ team: 2 })) {
  if (e.kind !== 1 && e.kind !== 3) continue;
  // heading in degrees clockwise from north (y grows northwards)
  const heading = Math.round(Math.atan2(cx - e.x, cy - e.y) * 180 / Math.PI);
  e.facing = (heading + 360) % 360;
  ++turned;
}
print('turned', turned, 'enemies toward the squad');
