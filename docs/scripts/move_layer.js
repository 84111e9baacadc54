// move_layer.js -- moves every item of one layer by an offset.
// Arguments: LAYER (numbered from 1, as the windows show it), DX and DY in metres (east, north).
// Without arguments: layer 1 by 10 m east.
const layer = args.length > 0 ? Number(args[0]) : 1;
const dx = Math.round((args.length > 1 ? Number(args[1]) : 10) * 256);
const dy = Math.round((args.length > 2 ? Number(args[2]) : 0) * 256);
if (!(layer >= 1 && layer <= 32)) throw new Error('LAYER must be 1 ... 32, not ' + args[0]);
const moved = mission.find({ layer: layer });
for (const it of moved) {
  it.x += dx;
  it.y += dy;
}
print('moved', moved.length, 'items of layer', layer);
