// The meter page's sixteen gauges drawn as SVG, from the scales the server
// sends (the program's own table): ranges, ticks, numbers, units and face
// colours. Angles follow the program: 0 is 9 o'clock, growing clockwise.
'use strict';

const Vx30Gauges = (() => {
  const { svg } = Vx30;
  const navy = '#000080';
  const blue = '#0000ff';
  const red = '#ff0000';
  const grey = '#404040';

  function point(cx, cy, r, angle) {
    const a = angle * Math.PI / 180;
    return [cx - r * Math.cos(a), cy - r * Math.sin(a)];
  }

  function arcPath(cx, cy, r, from, to) {
    const [x1, y1] = point(cx, cy, r, from);
    const [x2, y2] = point(cx, cy, r, to);
    const large = Math.abs(to - from) > 180 ? 1 : 0;
    return `M${x1.toFixed(2)} ${y1.toFixed(2)}A${r} ${r} 0 ${large} 1 ${x2.toFixed(2)} ${y2.toFixed(2)}`;
  }

  function tickValue(scale, i) {
    return Math.round(scale.min + (scale.max - scale.min) * i / scale.divisions);
  }

  function fraction(scale, value) {
    if (!Number.isFinite(value)) return 0;
    const f = (value - scale.min) / (scale.max - scale.min || 1);
    return Math.min(1, Math.max(0, f));
  }

  function text(x, y, content, attributes) {
    const node = svg('text', Object.assign({ x: x.toFixed(1), y: y.toFixed(1) }, attributes));
    node.textContent = content;
    return node;
  }

  function hex(rgb) {
    return '#' + (rgb >>> 0).toString(16).padStart(6, '0').slice(-6);
  }

  // Each maker returns the svg and a function that shows a value.
  function dial(scale, fuel) {
    const root = svg('svg', { viewBox: '0 0 240 200', class: 'gauge' });
    const from = scale.start_angle;
    const to = scale.end_angle;
    const cx = 120;
    const r = scale.kind === 'dial90' ? 150 : scale.kind === 'dial120' || fuel ? 110 : 85;
    const cy = scale.kind === 'dial90' ? 185 : scale.kind === 'dial120' || fuel ? 130 : 100;
    const x0 = scale.kind === 'dial90' ? 200 : cx;
    root.appendChild(svg('path', { d: arcPath(x0, cy, r, from, to), fill: 'none', stroke: fuel ? blue : grey, 'stroke-width': fuel ? 6 : 2 }));
    for (let i = 0; i <= scale.divisions; ++i) {
      const angle = from + (to - from) * i / scale.divisions;
      const major = i % scale.major_every === 0;
      const [xa, ya] = point(x0, cy, r, angle);
      const [xb, yb] = point(x0, cy, r * (major ? 0.9 : 0.95), angle);
      root.appendChild(svg('line', { x1: xa, y1: ya, x2: xb, y2: yb, stroke: grey, 'stroke-width': major ? 2 : 1 }));
      if (major) {
        const [xt, yt] = point(x0, cy, r * (scale.kind === 'dial90' ? 0.8 : 0.75), angle);
        let label = String(tickValue(scale, i));
        if (fuel) label = i === 0 ? 'E' : i === scale.divisions ? 'F' : '';
        if (label !== '') {
          root.appendChild(text(xt, yt + 4, label, { 'text-anchor': 'middle', class: fuel ? 'scale fuel' : 'scale' }));
        }
      }
    }
    const needle = svg('line', { stroke: navy, 'stroke-width': 3, 'stroke-linecap': 'round' });
    root.appendChild(needle);
    root.appendChild(svg('circle', { cx: x0, cy, r: 7, fill: navy }));
    // The quarter dial turns about its bottom right corner: its read-out sits
    // in the free top left, its unit bottom left, as on the meter page.
    const quarter = scale.kind === 'dial90';
    const readout = text(quarter ? 60 : cx, quarter ? 60 : 175, '–', { 'text-anchor': 'middle', class: 'readout' });
    root.appendChild(readout);
    root.appendChild(text(quarter ? 8 : 232, 194, scale.unit, { 'text-anchor': quarter ? 'start' : 'end', class: 'unit' }));
    return {
      root,
      show(value) {
        const angle = from + (to - from) * fraction(scale, value);
        const [xa, ya] = point(x0, cy, r * 0.95, angle);
        const [xb, yb] = point(x0, cy, r * 0.12, angle);
        needle.setAttribute('x1', xa.toFixed(2));
        needle.setAttribute('y1', ya.toFixed(2));
        needle.setAttribute('x2', xb.toFixed(2));
        needle.setAttribute('y2', yb.toFixed(2));
        readout.textContent = Vx30.meterText(value, scale.digits);
      },
    };
  }

  function bar(scale, vertical, thermometer) {
    const root = svg('svg', { viewBox: '0 0 240 200', class: 'gauge' });
    const box = vertical ? { x: 40, y: 20, w: 30, h: 150 } : { x: 20, y: 80, w: 200, h: 30 };
    if (thermometer) {
      root.appendChild(svg('circle', { cx: box.x + box.w / 2, cy: box.y + box.h + 12, r: 18, fill: red, stroke: navy, 'stroke-width': 2 }));
    }
    root.appendChild(svg('rect', { x: box.x, y: box.y, width: box.w, height: box.h, fill: '#ffffff', stroke: navy, 'stroke-width': 2, rx: thermometer ? 12 : 0 }));
    const fill = svg('rect', { x: box.x + 2, y: box.y + 2, width: 0, height: 0, fill: thermometer ? red : blue });
    root.appendChild(fill);
    for (let i = 0; i <= scale.divisions; ++i) {
      const major = i % scale.major_every === 0;
      const f = i / scale.divisions;
      if (vertical) {
        const y = box.y + box.h - f * box.h;
        root.appendChild(svg('line', { x1: box.x + box.w, y1: y, x2: box.x + box.w + (major ? 12 : 6), y2: y, stroke: navy }));
        if (major) root.appendChild(text(box.x + box.w + 16, y + 4, String(tickValue(scale, i)), { class: 'scale' }));
      } else {
        const x = box.x + f * box.w;
        root.appendChild(svg('line', { x1: x, y1: box.y + box.h, x2: x, y2: box.y + box.h + (major ? 12 : 6), stroke: navy }));
        if (major) root.appendChild(text(x, box.y + box.h + 26, String(tickValue(scale, i)), { 'text-anchor': 'middle', class: 'scale' }));
      }
    }
    const readout = text(vertical ? 175 : 120, vertical ? 100 : 55, '–', { 'text-anchor': 'middle', class: 'readout' });
    root.appendChild(readout);
    root.appendChild(text(232, 194, scale.unit, { 'text-anchor': 'end', class: 'unit' }));
    return {
      root,
      show(value) {
        const f = fraction(scale, value);
        if (vertical) {
          const h = (box.h - 4) * f;
          fill.setAttribute('x', box.x + 2);
          fill.setAttribute('width', box.w - 4);
          fill.setAttribute('y', (box.y + box.h - 2 - h).toFixed(1));
          fill.setAttribute('height', h.toFixed(1));
        } else {
          fill.setAttribute('width', ((box.w - 4) * f).toFixed(1));
          fill.setAttribute('height', box.h - 4);
        }
        readout.textContent = Vx30.meterText(value, scale.digits);
      },
    };
  }

  function digital(scale) {
    const root = svg('svg', { viewBox: '0 0 240 120', class: 'gauge digital' });
    const readout = text(120, 70, '–', { 'text-anchor': 'middle', class: 'readout big' });
    root.appendChild(readout);
    root.appendChild(text(232, 112, scale.unit, { 'text-anchor': 'end', class: 'unit' }));
    return { root, show(value) { readout.textContent = Vx30.meterText(value, scale.digits); } };
  }

  function make(scale) {
    let gauge;
    switch (scale.kind) {
      case 'dial270': case 'dial225': case 'dial120': case 'dial90':
        gauge = dial(scale, false); break;
      case 'fuel': gauge = dial(scale, true); break;
      case 'temperature': gauge = bar(scale, true, true); break;
      case 'vbar': gauge = bar(scale, true, false); break;
      case 'hbar': gauge = bar(scale, false, false); break;
      default: gauge = digital(scale);
    }
    gauge.root.style.backgroundColor = hex(scale.background);
    gauge.root.dataset.kind = scale.kind;
    gauge.show(NaN);
    return gauge;
  }

  return { make };
})();
