// Shared by both pages: texts, safe element building, the event stream.
// Everything that came from a controller or a file is put into the page as
// text (textContent, createElementNS), never parsed as markup.
'use strict';

const Vx30 = (() => {
  let texts = {};
  let page = { meters: [], curve_items: [], language: 0, tag: 'en' };

  function t(key, fallback) {
    const text = texts[key];
    return text === undefined || text === '' ? fallback : text;
  }

  // "%1 s ago" with its parameters, each as text.
  function format(key, fallback, ...values) {
    return t(key, fallback).replace(/%(\d)/g, (m, n) => {
      const v = values[Number(n) - 1];
      return v === undefined ? m : String(v);
    });
  }

  function el(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined && text !== null) node.textContent = String(text);
    return node;
  }

  const svgNs = 'http://www.w3.org/2000/svg';
  function svg(tag, attributes) {
    const node = document.createElementNS(svgNs, tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      node.setAttribute(name, String(value));
    }
    return node;
  }

  function clear(node) {
    while (node.firstChild) node.removeChild(node.firstChild);
  }

  function query(name) {
    return new URLSearchParams(window.location.search).get(name);
  }

  // The language: ?lang= first, then the one picked before on this
  // browser, else the server's choice from Accept-Language.
  function askedLanguage() {
    const asked = query('lang');
    if (asked !== null) return asked;
    try {
      return window.localStorage.getItem('vx30-lang');
    } catch (e) {
      return null;
    }
  }

  async function loadTexts() {
    const asked = askedLanguage();
    const url = asked === null ? '/api/texts' : '/api/texts?lang=' + encodeURIComponent(asked);
    const response = await fetch(url, { cache: 'no-store' });
    if (!response.ok) throw new Error('texts: ' + response.status);
    page = await response.json();
    texts = page.texts || {};
    document.documentElement.lang = page.tag || 'en';
    return page;
  }

  // The language switch: a select with each language named in itself.
  function languageSwitch(holder, onChange) {
    const label = el('label', 'language');
    label.appendChild(el('span', 'language-caption', t('Language_Select->Caption', 'Language Select')));
    const select = el('select');
    const names = [t('Web->LanguageName0', 'English'), t('Web->LanguageName1', '繁體中文'),
      t('Web->LanguageName2', '简体中文')];
    names.forEach((name, index) => {
      const option = el('option', null, name);
      option.value = String(index);
      if (index === page.language) option.selected = true;
      select.appendChild(option);
    });
    select.addEventListener('change', () => {
      try {
        window.localStorage.setItem('vx30-lang', select.value);
      } catch (e) { /* private mode: the choice lasts for this page only */ }
      const params = new URLSearchParams(window.location.search);
      params.set('lang', select.value);
      window.location.search = params.toString();
      if (onChange) onChange();
    });
    label.appendChild(select);
    holder.appendChild(label);
  }

  // An item row's name without its SPN number ("Engine Speed" from
  // "190 - Engine Speed").
  function itemName(row) {
    const full = t('ItemListSPNName' + row, '');
    const dash = full.indexOf(' - ');
    return dash >= 0 ? full.slice(dash + 3) : full;
  }

  // A meter value as its gauge shows it: rounded to a multiple of
  // 10^digits, no trailing zeros, no exponent.
  function meterText(value, digits) {
    if (value === null || value === undefined || !Number.isFinite(value)) return '–';
    const decimals = Math.max(0, -digits);
    const step = Math.pow(10, digits);
    const rounded = Math.round(value / step) * step;
    const text = rounded.toFixed(decimals);
    return decimals > 0 ? text.replace(/\.?0+$/, '') : text;
  }

  // One event stream with a banner while it is broken. The browser
  // reconnects by itself and sends Last-Event-ID; when it gives up (the
  // server was gone), a new stream is opened that names the last id itself.
  function stream(path, handlers, banner) {
    let lastId = null;
    let source = null;
    let retry = null;
    function show(broken) {
      banner.hidden = !broken;
    }
    function open() {
      const url = lastId === null ? path
        : path + (path.includes('?') ? '&' : '?') + 'last_event_id=' + encodeURIComponent(lastId);
      source = new EventSource(url);
      source.onopen = () => show(false);
      source.onerror = () => {
        show(true);
        if (source.readyState === EventSource.CLOSED && retry === null) {
          retry = window.setTimeout(() => {
            retry = null;
            open();
          }, 2000);
        }
      };
      for (const [kind, handler] of Object.entries(handlers)) {
        source.addEventListener(kind, (message) => {
          if (message.lastEventId !== '') lastId = message.lastEventId;
          show(false);
          handler(JSON.parse(message.data));
        });
      }
    }
    open();
    return { close: () => source && source.close() };
  }

  // The server's clock minus ours, from the last message: ages are then
  // right whatever the browser's clock says.
  let clockOffset = 0;
  function serverNow() {
    return Date.now() + clockOffset;
  }
  function noteServerTime(nowMs) {
    if (typeof nowMs === 'number') clockOffset = nowMs - Date.now();
  }

  function conditionText(condition) {
    switch (condition) {
      case 'link-down': return t('ServiceReport->EventLinkDown', 'Link down');
      case 'red': return t('ServiceReport->LampRed', 'Red Stop');
      case 'amber': return t('ServiceReport->LampAmber', 'Amber Warning');
      default: return t('Web->Running', 'Running');
    }
  }

  const conditionRank = { 'link-down': 0, red: 1, amber: 2, running: 3 };

  return {
    t, format, el, svg, clear, query, loadTexts, languageSwitch, itemName, meterText, stream,
    serverNow, noteServerTime, conditionText, conditionRank,
    page: () => page,
  };
})();
