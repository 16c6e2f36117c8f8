// The fleet page: one card per controller, worst first, live from the
// fleet event stream.
'use strict';

(() => {
  const { t, format, el, clear } = Vx30;
  const cards = new Map(); // name -> card data
  const gateways = new Map(); // id -> online
  let filterText = '';

  // The meters a card shows: engine speed, coolant temperature, oil
  // pressure, battery voltage, fuel level, engine hours (gauge numbers).
  const cardMeters = [1, 2, 6, 4, 15, 11];

  function matches(card) {
    if (filterText === '') return true;
    const haystack = [card.name, card.barcode, card.gateway].join('\n').toLowerCase();
    return haystack.includes(filterText);
  }

  function ageText(card) {
    if (card.last_cycle_ms === null || card.last_cycle_ms === undefined) {
      return t('Web->NoCycle', 'No poll cycle yet');
    }
    const seconds = Math.max(0, Math.round((Vx30.serverNow() - card.last_cycle_ms) / 1000));
    return format('Web->LastCycle', 'Last poll cycle %1 s ago', seconds);
  }

  function worstLamp(card) {
    if (card.condition === 'red' || card.condition === 'amber') return card.condition;
    return 'none';
  }

  function renderCard(card) {
    const meters = Vx30.page().meters;
    const link = el('a', 'card ' + card.condition);
    link.href = '/controller.html?c=' + encodeURIComponent(card.name);
    link.dataset.name = card.name;

    const head = el('div', 'card-head');
    head.appendChild(el('span', 'card-name', card.name));
    head.appendChild(el('span', 'badge ' + card.condition, Vx30.conditionText(card.condition)));
    link.appendChild(head);

    const state = el('div', 'card-state');
    state.appendChild(el('span', 'link ' + (card.link_up ? 'up' : 'down'),
      card.link_up ? t('ServiceReport->EventLinkUp', 'Link up')
        : t('ServiceReport->EventLinkDown', 'Link down') +
          (card.link_reason ? ': ' + card.link_reason : '')));
    if (card.gateway) {
      state.appendChild(el('span', 'gateway ' + (card.gateway_online ? 'up' : 'down'),
        format(card.gateway_online ? 'Web->GatewayOnline' : 'Web->GatewayOffline',
          card.gateway_online ? 'Gateway %1 online' : 'Gateway %1 offline', card.gateway)));
    }
    state.appendChild(el('span', 'age', ageText(card)));
    link.appendChild(state);

    if (card.barcode) {
      link.appendChild(el('div', 'barcode', t('BarcodeNo->Caption', 'Barcode No') + ': ' + card.barcode));
    }

    const values = el('dl', 'values');
    for (const number of cardMeters) {
      const scale = meters[number - 1] || { digits: 0, unit: '', row: 0 };
      values.appendChild(el('dt', null, Vx30.itemName(scale.row)));
      const value = card.meters ? card.meters[number - 1] : null;
      values.appendChild(el('dd', null, Vx30.meterText(value, scale.digits) + ' ' + scale.unit));
    }
    link.appendChild(values);

    const codes = el('div', 'codes ' + worstLamp(card));
    codes.appendChild(el('span', 'codes-count', card.codes));
    codes.appendChild(el('span', 'codes-label', t('ServiceReport->CodesTitle', 'Active Trouble Codes')));
    link.appendChild(codes);
    return link;
  }

  function render() {
    const holder = document.getElementById('cards');
    const ordered = [...cards.values()].sort((a, b) =>
      (Vx30.conditionRank[a.condition] - Vx30.conditionRank[b.condition]) ||
      (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    const shown = ordered.filter(matches);
    clear(holder);
    for (const card of shown) holder.appendChild(renderCard(card));
    const empty = document.getElementById('empty');
    empty.hidden = shown.length > 0;
    empty.textContent = cards.size === 0 ? t('Web->NoControllers', 'No controllers yet.')
      : t('Web->NoMatch', 'No controller matches the filter.');
  }

  // Many cards may change within one frame: draw once per frame.
  let pending = false;
  function scheduleRender() {
    if (pending) return;
    pending = true;
    window.requestAnimationFrame(() => {
      pending = false;
      render();
    });
  }

  function updateAges() {
    for (const node of document.querySelectorAll('.card')) {
      const card = cards.get(node.dataset.name);
      const age = node.querySelector('.age');
      if (card && age) age.textContent = ageText(card);
    }
  }

  async function start() {
    await Vx30.loadTexts();
    document.title = t('Web->FleetTitle', 'VX-30 Fleet');
    document.getElementById('title').textContent = t('Web->FleetTitle', 'VX-30 Fleet');
    const filter = document.getElementById('filter');
    filter.placeholder = t('Web->Filter', 'Filter by name, bar code or gateway');
    filter.addEventListener('input', () => {
      filterText = filter.value.trim().toLowerCase();
      render();
    });
    Vx30.languageSwitch(document.getElementById('language'));
    const broken = document.getElementById('broken');
    broken.textContent = t('Web->StreamBroken', 'Live updates interrupted: reconnecting…');

    Vx30.stream('/api/stream', {
      resync: () => cards.clear(),
      fleet: (fleet) => {
        cards.clear();
        gateways.clear();
        for (const card of fleet.controllers) cards.set(card.name, card);
        for (const gateway of fleet.gateways) gateways.set(gateway.id, gateway.online);
        Vx30.noteServerTime(fleet.now_ms);
        render();
      },
      card: (card) => {
        cards.set(card.name, card);
        Vx30.noteServerTime(card.now_ms);
        scheduleRender();
      },
      removed: (removed) => {
        cards.delete(removed.name);
        scheduleRender();
      },
      gateway: (gateway) => gateways.set(gateway.id, gateway.online),
    }, broken);
    window.setInterval(updateAges, 1000);
    render();
  }

  start().catch((error) => {
    document.getElementById('empty').hidden = false;
    document.getElementById('empty').textContent = String(error);
  });
})();
