// One controller's page: the sixteen gauges, trouble codes, events of the
// last seven days, the recorded day's curves and the item list, live from
// this controller's event stream.
'use strict';

(() => {
  const { t, format, el, clear } = Vx30;
  const name = Vx30.query('c') || '';
  let gauges = [];
  const events = new Map(); // key -> event, shown newest first
  let controller = null;

  function header(table, columns) {
    const row = el('tr');
    for (const column of columns) row.appendChild(el('th', null, column));
    clear(table.tHead);
    table.tHead.appendChild(row);
  }

  function spnName(spn) {
    if (controller) {
      const item = controller.items.find((row) => row.spn === spn);
      if (item) return t('ItemListSPNName' + item.row, String(spn));
    }
    return spn + ' (' + t('ServiceReport->UnknownSpn', 'not in the item list') + ')';
  }

  function fmiText(fmi) {
    const text = t('Web->Fmi' + fmi, '');
    return text === '' ? String(fmi) : fmi + ' - ' + text;
  }

  function lampsText(lamps) {
    const names = [];
    if (lamps.protect) names.push(t('ServiceReport->LampProtect', 'Protect'));
    if (lamps.amber) names.push(t('ServiceReport->LampAmber', 'Amber Warning'));
    if (lamps.red) names.push(t('ServiceReport->LampRed', 'Red Stop'));
    if (lamps.mil) names.push(t('ServiceReport->LampMalfunction', 'Malfunction Indicator'));
    return names.join(', ');
  }

  function renderIdentity(c) {
    const holder = document.getElementById('identity');
    clear(holder);
    const facts = [
      [t('FirmwareVersion->Caption', 'Firmware Version'), c.firmware],
      [t('BarcodeNo->Caption', 'Barcode No'), c.barcode],
      [t('DeviceAddress->Caption', 'Device Address'), c.address],
    ];
    const list = el('dl', 'facts');
    for (const [label, value] of facts) {
      list.appendChild(el('dt', null, label));
      list.appendChild(el('dd', null, value));
    }
    holder.appendChild(list);
    const state = el('p', 'card-state');
    state.appendChild(el('span', 'link ' + (c.link_up ? 'up' : 'down'),
      c.link_up ? t('ServiceReport->EventLinkUp', 'Link up')
        : t('ServiceReport->EventLinkDown', 'Link down') + (c.link_reason ? ': ' + c.link_reason : '')));
    if (c.gateway) {
      state.appendChild(el('span', 'gateway ' + (c.gateway_online ? 'up' : 'down'),
        format(c.gateway_online ? 'Web->GatewayOnline' : 'Web->GatewayOffline',
          c.gateway_online ? 'Gateway %1 online' : 'Gateway %1 offline', c.gateway)));
    }
    state.appendChild(el('span', 'frames', format('Web->Frames', 'Frames sent %1, answered %2, failed %3',
      c.frames.sent, c.frames.answered, c.frames.failed)));
    holder.appendChild(state);
    const badge = document.getElementById('condition');
    badge.className = 'badge ' + c.condition;
    badge.textContent = Vx30.conditionText(c.condition);
  }

  function renderCodes(c) {
    const table = document.getElementById('codes');
    const body = table.tBodies[0];
    clear(body);
    for (const code of c.trouble_codes) {
      const row = el('tr', code.lamps.red ? 'red' : code.lamps.amber ? 'amber' : null);
      row.appendChild(el('td', 'number', code.no));
      row.appendChild(el('td', 'number', Vx30.meterText(code.engine_hours, -2)));
      row.appendChild(el('td', 'spn', spnName(code.spn)));
      row.appendChild(el('td', 'fmi', fmiText(code.fmi)));
      row.appendChild(el('td', 'number', code.occurrences));
      row.appendChild(el('td', null, lampsText(code.lamps)));
      body.appendChild(row);
    }
    document.getElementById('codes-none').hidden = c.trouble_codes.length > 0;
    table.hidden = c.trouble_codes.length === 0;
  }

  function renderItems(c) {
    const body = document.getElementById('items').tBodies[0];
    clear(body);
    for (const item of c.items) {
      const row = el('tr');
      row.appendChild(el('td', null, t('ItemListSPNName' + item.row, String(item.spn))));
      row.appendChild(el('td', 'number', item.value));
      row.appendChild(el('td', null, item.unit));
      body.appendChild(row);
    }
  }

  function eventKindText(kind) {
    const known = {
      'code-appeared': ['ServiceReport->EventCodeAppeared', 'Trouble code appeared'],
      'code-cleared': ['ServiceReport->EventCodeCleared', 'Trouble code cleared'],
      'code-count-changed': ['ServiceReport->EventCodeCount', 'Occurrence count changed'],
      'link-up': ['ServiceReport->EventLinkUp', 'Link up'],
      'link-down': ['ServiceReport->EventLinkDown', 'Link down'],
      'parameter-write': ['ServiceReport->EventParameterWrite', 'Parameters written'],
      'picture-upload': ['Web->EventPictureUpload', 'Cover picture uploaded'],
      'picture-download': ['Web->EventPictureDownload', 'Cover picture downloaded'],
      'picture-default': ['Web->EventPictureDefault', 'Default cover picture restored'],
      'program-start': ['Web->EventProgramStart', 'Program started'],
      'program-stop': ['Web->EventProgramStop', 'Program stopped'],
      'gateway-start': ['Web->EventGatewayStart', 'Gateway started'],
      'gateway-stop': ['Web->EventGatewayStop', 'Gateway stopped'],
    }[kind];
    return known ? t(known[0], known[1]) : kind;
  }

  function eventKey(event) {
    return event.id ? 'id' + event.id : [event.time_ms, event.kind, event.spn, event.fmi, event.details].join('|');
  }

  function addEvents(list) {
    const weekAgo = Vx30.serverNow() - 7 * 24 * 3600 * 1000;
    for (const event of list) {
      if (event.time_ms >= weekAgo) events.set(eventKey(event), event);
    }
    renderEvents();
  }

  function renderEvents() {
    const table = document.getElementById('events');
    const body = table.tBodies[0];
    clear(body);
    const ordered = [...events.values()].sort((a, b) => b.time_ms - a.time_ms || b.id - a.id);
    for (const event of ordered) {
      const row = el('tr', 'event ' + event.kind);
      row.appendChild(el('td', 'time', new Date(event.time_ms).toLocaleString(Vx30.page().tag)));
      row.appendChild(el('td', 'kind', eventKindText(event.kind)));
      const code = event.spn !== undefined ? spnName(event.spn) +
        (event.fmi !== undefined ? ' / ' + fmiText(event.fmi) : '') : '';
      row.appendChild(el('td', 'code', code));
      row.appendChild(el('td', 'details', event.details));
      body.appendChild(row);
    }
    document.getElementById('events-none').hidden = events.size > 0;
    table.hidden = events.size === 0;
  }

  let daysAsked = false;
  function showController(c) {
    controller = c;
    if (!daysAsked) {
      // Only a controller the server knows has recorded days to ask for.
      daysAsked = true;
      loadDays().catch(() => {});
    }
    document.getElementById('missing').hidden = true;
    Vx30.noteServerTime(c.now_ms);
    renderIdentity(c);
    if (c.meters) c.meters.forEach((value, i) => gauges[i] && gauges[i].show(value));
    else gauges.forEach((g) => g.show(NaN));
    renderCodes(c);
    renderItems(c);
  }

  // The recorded day's curves: the days the server has, one item at a time.
  let plot = null;
  async function loadCurve() {
    const day = document.getElementById('curve-day').value;
    const item = document.getElementById('curve-item').value;
    const none = document.getElementById('curve-none');
    const holder = document.getElementById('curve');
    if (plot) { plot.destroy(); plot = null; }
    clear(holder);
    if (!day || !item) return;
    const response = await fetch('/api/controllers/' + encodeURIComponent(name) +
      '/curve?item=' + encodeURIComponent(item) + '&day=' + encodeURIComponent(day));
    if (!response.ok) {
      none.hidden = false;
      none.textContent = t('Web->CurveNoData', 'No samples of this item on this day.');
      return;
    }
    const curve = await response.json();
    none.hidden = curve.points.length > 0;
    none.textContent = t('Web->CurveNoData', 'No samples of this item on this day.');
    if (curve.points.length === 0 || typeof uPlot === 'undefined') return;
    const start = Date.UTC(Number(day.slice(0, 4)), Number(day.slice(4, 6)) - 1, Number(day.slice(6, 8))) / 1000;
    const xs = curve.points.map((p) => start + p[0]);
    const ys = curve.points.map((p) => p[1]);
    const scale = Vx30.page().curve_items.find((c) => String(c.item) === item) || { unit: '', row: 0 };
    const width = Math.max(280, Math.min(holder.clientWidth || 800, 1800));
    plot = new uPlot({
      width, height: 260,
      scales: { x: { time: true } },
      // Times of day as 24-hour HH:MM, the same in every language; uPlot's
      // own legend and date texts are English only, so they are left out.
      legend: { show: false },
      axes: [{
        values: (u, splits) => splits.map((v) => {
          const d = new Date(v * 1000);
          return String(d.getUTCHours()).padStart(2, '0') + ':' + String(d.getUTCMinutes()).padStart(2, '0');
        }),
      }, { label: scale.unit }],
      series: [{}, { label: Vx30.itemName(scale.row), stroke: '#0000ff', width: 1, spanGaps: false }],
      tzDate: (ts) => uPlot.tzDate(new Date(ts * 1000), 'Etc/UTC'),
    }, [xs, ys], holder);
  }

  async function loadDays() {
    const select = document.getElementById('curve-day');
    const none = document.getElementById('curve-none');
    const response = await fetch('/api/controllers/' + encodeURIComponent(name) + '/days');
    const days = response.ok ? (await response.json()).days : [];
    clear(select);
    for (const day of days) {
      const option = el('option', null, day.slice(0, 4) + '-' + day.slice(4, 6) + '-' + day.slice(6, 8));
      option.value = day;
      select.appendChild(option);
    }
    none.hidden = days.length > 0;
    none.textContent = t('ServiceReport->CurvesNone', 'No day file has been recorded for this controller.');
    if (days.length > 0) await loadCurve();
  }

  async function start() {
    const page = await Vx30.loadTexts();
    document.title = name + ' – ' + t('Web->FleetTitle', 'VX-30 Fleet');
    document.getElementById('name').textContent = name;
    const back = document.getElementById('back');
    back.textContent = '← ' + t('Web->Back', 'All controllers');
    Vx30.languageSwitch(document.getElementById('language'));
    document.getElementById('broken').textContent = t('Web->StreamBroken', 'Live updates interrupted: reconnecting…');
    document.getElementById('meter-title').textContent = t('TabSheet1->Caption', 'Meter');
    document.getElementById('codes-title').textContent = t('ServiceReport->CodesTitle', 'Active Trouble Codes');
    document.getElementById('codes-none').textContent = t('ServiceReport->CodesNone', 'No active trouble codes.');
    document.getElementById('events-title').textContent = t('Web->EventsTitle', 'Events of the last 7 days');
    document.getElementById('events-none').textContent = t('ServiceReport->EventsNone', 'No events in this period.');
    document.getElementById('curve-title').textContent = t('TabSheet2->Caption', 'Record Curve');
    document.getElementById('curve-day-label').textContent = t('Web->CurveDay', 'Day');
    document.getElementById('curve-item-label').textContent = t('Web->CurveItem', 'Item');
    document.getElementById('items-title').textContent = t('TabSheet4->Caption', 'Item List');
    header(document.getElementById('codes'), [t('ServiceReport->ColumnNumber', 'No.'),
      t('ServiceReport->ColumnHours', 'Engine Hour'), t('ServiceReport->ColumnSpn', 'SPN'),
      t('ServiceReport->ColumnFmi', 'FMI'), t('ServiceReport->ColumnOccurrences', 'Occurrences'),
      t('ServiceReport->ColumnLamps', 'Lamps')]);
    header(document.getElementById('events'), [t('EventLog->Column1', 'Time'),
      t('EventLog->Column2', 'Kind'), t('EventLog->Column4', 'SPN / FMI'), t('EventLog->Column5', 'Details')]);
    header(document.getElementById('items'), [t('ItemListF01', 'SPN No & SPN Name'),
      t('ItemListF02', 'Value'), t('ItemListF03', 'Unit')]);

    const holder = document.getElementById('gauges');
    gauges = page.meters.map((scale, i) => {
      const gauge = Vx30Gauges.make(scale);
      const figure = el('figure', 'gauge-box');
      figure.dataset.gauge = String(i + 1);
      figure.appendChild(gauge.root);
      figure.appendChild(el('figcaption', null, Vx30.itemName(scale.row)));
      holder.appendChild(figure);
      return gauge;
    });

    const itemSelect = document.getElementById('curve-item');
    for (const item of page.curve_items) {
      const option = el('option', null, Vx30.itemName(item.row));
      option.value = String(item.item);
      itemSelect.appendChild(option);
    }
    itemSelect.addEventListener('change', () => loadCurve().catch(() => {}));
    document.getElementById('curve-day').addEventListener('change', () => loadCurve().catch(() => {}));

    const path = '/api/stream?controller=' + encodeURIComponent(name);
    Vx30.stream(path, {
      resync: () => events.clear(),
      controller: showController,
      missing: () => {
        const missing = document.getElementById('missing');
        missing.hidden = false;
        missing.textContent = format('Web->Missing', 'No controller named %1 is known here.', name);
      },
      events: (list) => addEvents(list.events),
      event: (event) => addEvents([event]),
      gateway: (gateway) => {
        if (controller && controller.gateway === gateway.id) {
          controller.gateway_online = gateway.online;
          renderIdentity(controller);
        }
      },
      removed: () => {
        const missing = document.getElementById('missing');
        missing.hidden = false;
        missing.textContent = format('Web->Missing', 'No controller named %1 is known here.', name);
      },
    }, document.getElementById('broken'));
  }

  start().catch((error) => {
    const missing = document.getElementById('missing');
    missing.hidden = false;
    missing.textContent = String(error);
  });
})();
