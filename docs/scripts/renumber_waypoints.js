// renumber_waypoints.js -- numbers the markers of every waypoint list 0, 1, 2 ... without gaps,
// keeping their order (by number, then by item order).
let lists = 0;
for (const list of mission.waypoints) {
  if (list.number === 0) continue;
  const markers = mission.find({ type: 6005, waypoint_id: list.number });
  if (markers.length === 0) continue;
  markers.sort(function (a, b) { return a.wpnumber - b.wpnumber || a.index - b.index; });
  markers.forEach(function (m, k) { m.wpnumber = k; });
  ++lists;
}
print('renumbered', lists, 'waypoint lists');
