// The page: a game against Morvane or an analysis board, with the engine's
// thinking shown as it arrives.
import { Chess } from 'chess.js';
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from 'cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from 'cm-chessboard/src/extensions/markers/Markers.js';
import {
  PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE,
} from 'cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { createEngine } from 'morvane';

import { parseInfo, pvSan, scoreText, whiteCentipawns, whiteShare, graphPath } from './analysis.mjs';
import { ChessClock, clockText } from './clock.mjs';
import { EngineSession } from './session.mjs';

const START_FEN = new Chess().fen();
const $ = (id) => document.getElementById(id);

const state = {
  game: new Chess(),
  startFen: START_FEN,
  mode: 'play',
  user: 'w',
  clock: null,
  result: null,
  // White's score in centipawns for the position after each ply (index 0:
  // the starting position), as far as the engine has looked at it.
  scores: [],
};
let session = null;
let board = null;

// The moves played so far in UCI form, for the engine's "position" command.
const uciMoves = () => state.game.history({ verbose: true }).map((m) => m.lan);
const ply = () => state.game.history().length;
const sideToMove = () => state.game.turn();

function setStatus(text) {
  $('status').textContent = text;
}

// ---- the board ------------------------------------------------------------

function userMayMove() {
  if (state.result || !session) return false;
  return state.mode === 'analyse' || sideToMove() === state.user;
}

function enableInput() {
  board.disableMoveInput();
  if (userMayMove()) board.enableMoveInput(onBoardInput, sideToMove() === 'w' ? COLOR.white : COLOR.black);
}

function onBoardInput(event) {
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
      const targets = state.game.moves({ square: event.squareFrom, verbose: true });
      board.removeMarkers(MARKER_TYPE.dot);
      for (const m of targets) board.addMarker(MARKER_TYPE.dot, m.to);
      return targets.length > 0;
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
      board.removeMarkers(MARKER_TYPE.dot);
      const legal = state.game.moves({ square: event.squareFrom, verbose: true })
        .filter((m) => m.to === event.squareTo);
      if (legal.length === 0) return false;
      if (legal[0].promotion) {
        const colour = sideToMove() === 'w' ? COLOR.white : COLOR.black;
        board.showPromotionDialog(event.squareTo, colour, (result) => {
          if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
            userMove(event.squareFrom, event.squareTo, result.piece.charAt(1));
          } else {
            board.setPosition(state.game.fen(), true);
          }
        });
        return true;
      }
      userMove(event.squareFrom, event.squareTo);
      return true;
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
      board.removeMarkers(MARKER_TYPE.dot);
      return undefined;
    default:
      return undefined;
  }
}

function showLastMove() {
  board.removeMarkers(MARKER_TYPE.square);
  const last = state.game.history({ verbose: true }).at(-1);
  if (last) {
    board.addMarker(MARKER_TYPE.square, last.from);
    board.addMarker(MARKER_TYPE.square, last.to);
  }
}

// ---- moves ----------------------------------------------------------------

function userMove(from, to, promotion) {
  const mover = sideToMove();
  state.game.move({ from, to, promotion });
  const fen = state.game.fen();
  // The widget ends its own move input first; then the board gets the whole
  // position (the rook of a castling, the pawn taken en passant, the new piece).
  board.state.moveInputProcess.then(() => {
    board.setPosition(fen, true);
    afterMove(mover);
  });
}

function afterMove(mover) {
  if (state.clock) state.clock.switchAfterMove(mover);
  showLastMove();
  showMoves();
  checkResult();
  enableInput();
  next();
}

// What comes next after any change: the engine's move, or its analysis.
function next() {
  if (state.result || !session) return;
  if (state.mode === 'analyse') {
    analyse();
  } else if (sideToMove() !== state.user) {
    engineMove();
  }
}

function limitsForMove() {
  const setting = $('time').value;
  if (!setting.startsWith('clock')) return setting;
  const c = state.clock;
  return `wtime ${Math.round(c.left('w'))} btime ${Math.round(c.left('b'))} ` +
    `winc ${c.increment} binc ${c.increment}`;
}

async function engineMove() {
  const fen = state.game.fen();
  const atPly = ply();
  setStatus('Morvane is thinking…');
  const move = await session.search(state.startFen, uciMoves(), limitsForMove(), (line) => showInfo(line, fen, atPly));
  // Taken back, reset or set up anew meanwhile: the reply belongs to no position now.
  if (move === null || state.game.fen() !== fen || state.result) return;
  const mover = sideToMove();
  const played = state.game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  await board.setPosition(state.game.fen(), true);
  setStatus(`Morvane played ${played.san}. Your move.`);
  afterMove(mover);
}

async function analyse() {
  const fen = state.game.fen();
  const atPly = ply();
  setStatus('Analysing…');
  const move = await session.search(state.startFen, uciMoves(), 'infinite', (line) => showInfo(line, fen, atPly));
  if (move !== null && state.game.fen() === fen) setStatus('Analysis stopped.');
}

// ---- analysis -------------------------------------------------------------

function showInfo(line, fen, atPly) {
  const info = parseInfo(line);
  if (!info || state.game.fen() !== fen) return;
  const turn = fen.split(' ')[1];
  $('depth').textContent = String(info.depth);
  $('score').textContent = scoreText(info.score, turn);
  $('pv').textContent = pvSan(fen, info.pv);
  const cp = whiteCentipawns(info.score, turn);
  state.scores[atPly] = cp;
  showEvaluation(cp, scoreText(info.score, turn));
  showGraph();
}

function showEvaluation(whiteCp, text) {
  $('evalbar-white').style.height = `${(whiteShare(whiteCp) * 100).toFixed(1)}%`;
  $('evalbar-text').textContent = text;
}

function showGraph() {
  const scores = state.scores.slice(0, ply() + 1);
  $('graph-line').setAttribute('d', graphPath(scores, 300, 100));
}

function clearAnalysis() {
  $('depth').textContent = '–';
  $('score').textContent = '–';
  $('pv').textContent = '';
}

// ---- the move list, the result, FEN and PGN ------------------------------

function showMoves() {
  const list = $('moves');
  list.replaceChildren();
  const history = state.game.history({ verbose: true });
  const firstBlack = new Chess(state.startFen).turn() === 'b';
  let item = null;
  history.forEach((m, i) => {
    const white = (i % 2 === 0) !== firstBlack;
    if (white || item === null) {
      item = document.createElement('li');
      if (!white) item.append(Object.assign(document.createElement('span'), { textContent: '…' }));
      list.append(item);
    }
    const span = document.createElement('span');
    span.textContent = m.san;
    span.dataset.uci = m.lan;
    item.append(span);
  });
  const startMove = Number(state.startFen.split(' ')[5]) || 1;
  list.start = startMove;
  list.scrollTop = list.scrollHeight;
  $('fen').value = state.game.fen();
  $('pgn').value = state.game.pgn();
}

function checkResult() {
  const g = state.game;
  let result = null;
  if (g.isCheckmate()) result = g.turn() === 'w' ? '0-1, Black mates' : '1-0, White mates';
  else if (g.isStalemate()) result = '½-½, stalemate';
  else if (g.isThreefoldRepetition()) result = '½-½, threefold repetition';
  else if (g.isInsufficientMaterial()) result = '½-½, insufficient material';
  else if (g.isDrawByFiftyMoves()) result = '½-½, fifty-move rule';
  if (result) endGame(result);
}

function endGame(result) {
  state.result = result;
  if (state.clock) state.clock.stop();
  $('result').textContent = result;
  setStatus('Game over.');
  board.disableMoveInput();
}

// ---- clocks ---------------------------------------------------------------

function showClocks() {
  const top = $('clock-top');
  const bottom = $('clock-bottom');
  if (!state.clock) {
    top.textContent = '';
    bottom.textContent = '';
    return;
  }
  const bottomSide = board.getOrientation() === COLOR.white ? 'w' : 'b';
  for (const [element, side] of [[bottom, bottomSide], [top, bottomSide === 'w' ? 'b' : 'w']]) {
    const left = state.clock.left(side);
    element.textContent = clockText(left);
    element.classList.toggle('running', state.clock.running === side);
    element.classList.toggle('low', left < 10000);
    if (left === 0 && !state.result && state.clock.running === side) {
      endGame(side === 'w' ? '0-1, White lost on time' : '1-0, Black lost on time');
      session.cancel();
    }
  }
}

// ---- commands -------------------------------------------------------------

async function startFrom(game, startFen) {
  // Until the board is set up, nothing says "Your move." (a test waits for it).
  setStatus('Setting up…');
  board.disableMoveInput();
  await session.cancel();
  state.game = game;
  state.startFen = startFen;
  state.result = null;
  state.scores = [];
  $('result').textContent = '';
  $('io-error').textContent = '';
  clearAnalysis();
  showEvaluation(0, '0.00');
  showGraph();
  state.mode = $('mode').value;
  state.user = $('colour').value;
  const setting = $('time').value.split(' ');
  state.clock = state.mode === 'play' && setting[0] === 'clock'
    ? new ChessClock(Number(setting[1]), Number(setting[2])) : null;
  if (state.clock) state.clock.start(sideToMove());
  session.newGame();
  await session.ready();
  await board.setOrientation(state.mode === 'play' && state.user === 'b' ? COLOR.black : COLOR.white);
  await board.setPosition(game.fen(), false);
  showLastMove();
  showMoves();
  checkResult();
  enableInput();
  if (!state.result) setStatus(state.mode === 'play' && sideToMove() === state.user ? 'Your move.' : '');
  next();
}

function newGame() {
  startFrom(new Chess(), START_FEN);
}

// Back to the last position where it is the user's move (in analysis: one ply).
async function takeBack() {
  await session.cancel();
  if (ply() === 0) return;
  state.game.undo();
  if (state.mode === 'play') {
    while (ply() > 0 && sideToMove() !== state.user) state.game.undo();
  }
  state.result = null;
  $('result').textContent = '';
  state.scores.length = ply() + 1;
  if (state.clock) state.clock.start(sideToMove());
  await board.setPosition(state.game.fen(), true);
  clearAnalysis();
  showLastMove();
  showMoves();
  showGraph();
  enableInput();
  setStatus(state.mode === 'play' && sideToMove() === state.user ? 'Your move.' : '');
  next();
}

function loadFen() {
  const fen = $('fen').value.trim();
  let game;
  try {
    game = new Chess(fen);
  } catch (error) {
    $('io-error').textContent = `Not a position: ${error.message}`;
    return;
  }
  startFrom(game, game.fen());
}

function loadPgn() {
  const game = new Chess();
  try {
    game.loadPgn($('pgn').value);
  } catch (error) {
    $('io-error').textContent = `Not a game: ${error.message}`;
    return;
  }
  const startFen = game.getHeaders().FEN ?? START_FEN;
  startFrom(game, startFen);
}

async function copyPgn() {
  $('pgn').value = state.game.pgn();
  try {
    await navigator.clipboard.writeText($('pgn').value);
    setStatus('The game is on the clipboard.');
  } catch {
    $('pgn').select();
  }
}

// ---- start-up -------------------------------------------------------------

async function start() {
  const loadStart = performance.now();
  board = new Chessboard($('board'), {
    position: START_FEN,
    assetsUrl: './vendor/cm-chessboard/assets/',
    style: { cssClass: 'default', animationDuration: 200 },
    extensions: [{ class: Markers }, { class: PromotionDialog }],
  });
  $('new-game').addEventListener('click', newGame);
  $('take-back').addEventListener('click', takeBack);
  $('flip').addEventListener('click', async () => {
    await board.setOrientation(board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white);
    showClocks();
  });
  $('stop').addEventListener('click', () => session?.moveNow());
  $('load-fen').addEventListener('click', loadFen);
  $('load-pgn').addEventListener('click', loadPgn);
  $('copy-pgn').addEventListener('click', copyPgn);
  for (const id of ['mode', 'colour', 'time']) $(id).addEventListener('change', newGame);

  let engine;
  try {
    engine = await createEngine({ workerUrl: new URL('./morvane/morvane.js', import.meta.url) });
  } catch (error) {
    setStatus(error.message);
    return;
  }
  session = new EngineSession(engine);
  engine.send('uci');
  await engine.waitFor('uciok');
  await session.ready();
  // The time from the page's start to the engine's first "readyok".
  const readyMs = Math.round(performance.now());
  document.body.dataset.readyMs = String(readyMs);
  document.body.dataset.engineMs = String(Math.round(performance.now() - loadStart));
  $('engine-info').textContent = `${engine.banner.split('.')[0]} ready in ${readyMs} ms`;
  setInterval(showClocks, 100);
  await startFrom(new Chess(), START_FEN);
}

start();
