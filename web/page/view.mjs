// What the page shows, drawn from the state: the move list, the clocks, the
// analysis panel, the evaluation bar and graph, the board's markers. Nothing
// here decides anything about the game.
import { COLOR } from 'cm-chessboard/src/Chessboard.js';
import { MARKER_TYPE } from 'cm-chessboard/src/extensions/markers/Markers.js';

import {
  arrowPath,
  arrowStyle,
  GRAPH_BOX,
  graphPath,
  pvSan,
  scoreText,
  wdlText,
  whiteShare,
  whiteWdl,
} from './analysis.mjs';
import { clockText } from './clock.mjs';

export const $ = (id) => document.getElementById(id);

// The king in check: a square of its own colour under the piece.
export const CHECK_MARKER = { class: 'marker-check', slice: 'markerSquare' };
// The keyboard's cursor on the board.
export const CURSOR_MARKER = { class: 'marker-cursor', slice: 'markerFrame' };

export function setStatus(text) {
  $('status').textContent = text;
}

// The graph's background (black's half above, white's below) from its box.
export function drawGraphFrame() {
  const svg = $('graph');
  const { width, height } = GRAPH_BOX;
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const ns = 'http://www.w3.org/2000/svg';
  const add = (name, attributes) => {
    const element = document.createElementNS(ns, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    svg.insertBefore(element, $('graph-line'));
  };
  add('rect', { x: 0, y: 0, width, height: height / 2, class: 'graph-black' });
  add('rect', { x: 0, y: height / 2, width, height: height / 2, class: 'graph-white' });
  add('line', { x1: 0, y1: height / 2, x2: width, y2: height / 2, class: 'graph-axis' });
  add('line', { id: 'graph-cursor', x1: 0, y1: 0, x2: 0, y2: height, class: 'graph-cursor' });
}

export function showGraph(scores, shownPly, plies) {
  $('graph-line').setAttribute('d', graphPath(scores.slice(0, plies + 1)));
  const x = ((plies > 0 ? shownPly / plies : 0) * GRAPH_BOX.width).toFixed(1);
  $('graph-cursor').setAttribute('x1', x);
  $('graph-cursor').setAttribute('x2', x);
}

export function showEvaluation(whiteCp, text) {
  $('evalbar-white').style.height = `${(whiteShare(whiteCp) * 100).toFixed(1)}%`;
  $('evalbar-text').textContent = text;
}

// The top lines of one iteration for the position `fen`, best first: the
// depth and score in the head, each line's score, depth and moves, and the
// best line's odds. The first line's moves are #pv.
export function showLines(lines, fen) {
  const turn = fen.split(' ')[1];
  const [best] = lines;
  $('depth').textContent = String(best.depth);
  $('score').textContent = scoreText(best.score, turn);
  $('lines').replaceChildren(
    ...lines.map((info, i) =>
      lineItem(scoreText(info.score, turn), `d${info.depth}`, pvSan(fen, info.pv), info.pv[0], i === 0),
    ),
  );
  showWdl(best.wdl ? whiteWdl(best.wdl, turn) : null);
}

function lineItem(score, depth, moves, uci, first) {
  const span = (text, className) => Object.assign(document.createElement('span'), { textContent: text, className });
  const item = document.createElement('li');
  item.className = 'line';
  if (uci) item.dataset.uci = uci;
  const pv = span(moves, 'pv');
  if (first) pv.id = 'pv';
  item.append(span(score, 'line-score'), span(depth, 'line-depth'), pv);
  return item;
}

// White's odds as a bar of three and in figures; none: empty.
function showWdl(wdl) {
  const parts = ['wdl-win', 'wdl-draw', 'wdl-loss'];
  parts.forEach((id, i) => {
    $(id).style.width = wdl ? `${wdl[i] / 10}%` : '0';
  });
  $('wdl-text').textContent = wdl ? wdlText(wdl) : '';
}

export function clearAnalysis() {
  $('depth').textContent = '–';
  $('score').textContent = '–';
  $('lines').replaceChildren(lineItem('', '', '', null, true));
  showWdl(null);
  clearArrows();
}

// An arrow on the board for each line's first move, the best one drawn last
// (on top); `orientation` as the board's ('w' or 'b').
export function showArrows(lines, orientation) {
  const ns = 'http://www.w3.org/2000/svg';
  const arrows = lines.map((info, rank) => {
    const { width, opacity } = arrowStyle(rank);
    const path = document.createElementNS(ns, 'path');
    path.setAttribute('d', arrowPath(info.pv[0], orientation, width));
    path.setAttribute('class', 'arrow');
    path.setAttribute('fill-opacity', String(opacity));
    path.dataset.uci = info.pv[0];
    path.dataset.rank = String(rank + 1);
    return path;
  });
  $('arrows').replaceChildren(...arrows.reverse());
}

export function clearArrows() {
  $('arrows').replaceChildren();
}

// The moves in rows of a number, white's and black's move; the shown one
// marked and scrolled into view.
export function showMoves(sans, startFen, shownPly) {
  const list = $('moves');
  list.replaceChildren();
  const [, turn, , , , number] = startFen.split(' ');
  const firstNumber = Number(number) || 1;
  const blackFirst = turn === 'b';
  const cell = (text, className) => Object.assign(document.createElement('span'), { textContent: text, className });
  sans.forEach(({ san, lan }, i) => {
    const index = i + (blackFirst ? 1 : 0);
    if (index % 2 === 0 || i === 0) {
      list.append(cell(`${firstNumber + Math.floor(index / 2)}.`, 'move-number'));
      if (index % 2 === 1) list.append(cell('…', 'move-none'));
    }
    const move = cell(san, 'move');
    move.dataset.uci = lan;
    move.dataset.ply = String(i + 1);
    if (i + 1 === shownPly) move.classList.add('current');
    list.append(move);
  });
  const current = list.querySelector('.current');
  if (current) {
    // Within the list only: the page itself does not scroll.
    const top = current.offsetTop - list.offsetTop;
    if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = top - list.clientHeight / 2;
    }
  } else {
    list.scrollTop = 0;
  }
}

// The clocks beside the board, each side's at its edge of the board.
export function showClocks(clock, orientation, names) {
  const bottomSide = orientation === COLOR.white ? 'w' : 'b';
  const topSide = bottomSide === 'w' ? 'b' : 'w';
  for (const [where, side] of [
    ['bottom', bottomSide],
    ['top', topSide],
  ]) {
    $(`name-${where}`).textContent = names[side];
    const element = $(`clock-${where}`);
    if (!clock) {
      element.textContent = '';
      element.className = 'clock';
      continue;
    }
    const left = clock.left(side);
    element.textContent = clockText(left);
    element.classList.toggle('running', clock.running === side);
    element.classList.toggle('low', left < 10000);
  }
}

// The last move's squares and a king in check.
export function showMarkers(board, chess, lastMove) {
  board.removeMarkers(MARKER_TYPE.square);
  board.removeMarkers(CHECK_MARKER);
  if (lastMove) {
    board.addMarker(MARKER_TYPE.square, lastMove.from);
    board.addMarker(MARKER_TYPE.square, lastMove.to);
  }
  if (chess.inCheck()) {
    const [king] = chess.findPiece({ type: 'k', color: chess.turn() });
    if (king) board.addMarker(CHECK_MARKER, king);
  }
}

// Where the piece on `square` may go: a dot on an empty square, a ring
// around a piece it takes.
export function showTargets(board, moves) {
  clearTargets(board);
  for (const m of moves) board.addMarker(m.captured ? MARKER_TYPE.bevel : MARKER_TYPE.dot, m.to);
}

export function clearTargets(board) {
  board.removeMarkers(MARKER_TYPE.dot);
  board.removeMarkers(MARKER_TYPE.bevel);
}
