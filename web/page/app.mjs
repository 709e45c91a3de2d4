// The page's controller: a game against Morvane or an analysis board. The
// rules and clocks are in game.mjs and clock.mjs, the engine's side in
// session.mjs, the drawing in view.mjs; this file holds the one state
// object and turns events into changes of it.
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from 'cm-chessboard/src/Chessboard.js';
import { Markers } from 'cm-chessboard/src/extensions/markers/Markers.js';
import {
  PromotionDialog,
  PROMOTION_DIALOG_RESULT_TYPE,
} from 'cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { createEngine } from 'morvane';

import { scoreText, TopLines, uciMove, whiteCentipawns } from './analysis.mjs';
import { randomChess960, rulesFor, standardCastling } from './chess960.mjs';
import { ChessClock, other } from './clock.mjs';
import {
  agreedDraw,
  boardResult,
  engineName,
  GameRecord,
  impossibleMaterial,
  levelCommands,
  levelFrom,
  levelLabel,
  LEVELS,
  resignResult,
  resultText,
  START_FEN,
  timeoutResult,
} from './game.mjs';
import { EngineSession } from './session.mjs';
import * as view from './view.mjs';

const { $ } = view;

// Morvane takes a draw when it thinks itself no better than this (centipawns).
const DRAW_ACCEPT_CP = 0;
// Where the page keeps the number of analysis lines between visits.
const MULTIPV_KEY = 'morvane.multipv';

const state = {
  game: new GameRecord(START_FEN, [], { white: 'You', black: 'Morvane' }),
  ply: 0, // the ply shown on the board
  mode: 'play',
  user: 'w',
  // The play level's UCI_Elo (the list's last: full strength), kept between visits.
  level: levelFrom(storedLevel()),
  clock: null,
  // White's score in centipawns for the position after each ply (index 0:
  // the starting position), as far as the engine has looked at it.
  scores: [],
  analysing: true, // in analysis mode: off after "Stop" until asked again
  multiPv: 3, // the analysis lines asked for
  // The last whole set of lines and the position they are for.
  lines: null,
  session: null,
  board: null,
  cursor: 'e2', // the keyboard's square on the board
  picked: null, // the square picked up with the keyboard
  inputFor: null, // the colour the board takes moves for, or null
  // Counts changes of the game, so that a reply that was on its way when
  // the game changed is dropped.
  version: 0,
  // The set-ups and setting changes, one after the other (the board turns
  // only once at a time).
  setting: Promise.resolve(),
};

// Runs `change` after the set-ups and setting changes asked for before it.
function inTurn(change) {
  state.setting = state.setting.then(change, change);
  return state.setting;
}

const lastPly = () => state.game.moves.length;
const shownChess = () => state.game.chessAt(state.ply);
const liveChess = () => state.game.chessAt();
const atLive = () => state.ply === lastPly();
const engineSide = () => other(state.user);
const playingPlayers = () =>
  state.user === 'w'
    ? { white: 'You', black: engineName(state.level) }
    : { white: engineName(state.level), black: 'You' };
const playerNames = () =>
  state.mode === 'play'
    ? { [state.user]: 'You', [engineSide()]: engineName(state.level) }
    : { w: state.game.players.white ?? 'White', b: state.game.players.black ?? 'Black' };

// ---- the board ------------------------------------------------------------

function userMayMove() {
  if (!state.session) return false;
  if (state.mode === 'analyse') return true;
  return !state.game.result && atLive() && liveChess().turn() === state.user;
}

// Only a change of who may move touches the board's input: starting it
// afresh would drop a piece the player has just picked up.
function enableInput() {
  const { board } = state;
  const colour = userMayMove() ? (shownChess().turn() === 'w' ? COLOR.white : COLOR.black) : null;
  if (colour === state.inputFor && board.isMoveInputEnabled() === (colour !== null)) return;
  state.inputFor = colour;
  board.disableMoveInput();
  if (colour) board.enableMoveInput(onBoardInput, colour);
}

function onBoardInput(event) {
  const { board } = state;
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
      const targets = shownChess().moves({ square: event.squareFrom, verbose: true });
      // A Chess960 castling: the king onto its rook, or onto its own square.
      const castlingSquares = targets.filter((m) => m.castle).map((m) => ({ to: m.castle.kingTo }));
      view.showTargets(board, [...targets, ...castlingSquares]);
      return targets.length > 0;
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
      view.clearTargets(board);
      const chess = shownChess();
      const legal = movesTo(chess, event.squareFrom, event.squareTo);
      if (legal.length === 0) return false;
      if (legal[0].promotion) {
        const colour = chess.turn() === 'w' ? COLOR.white : COLOR.black;
        board.showPromotionDialog(event.squareTo, colour, (result) => {
          if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
            userMove(`${event.squareFrom}${event.squareTo}${result.piece.charAt(1)}`);
          } else {
            board.setPosition(chess.fen(), true);
          }
        });
        return true;
      }
      userMove(legal[0].lan);
      return true;
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
      view.clearTargets(board);
      return undefined;
    default:
      return undefined;
  }
}

// ---- moves ----------------------------------------------------------------

// The legal moves from one square to another; for a Chess960 castling the
// king may go onto its rook or onto its own square when no other move goes there.
function movesTo(chess, from, to) {
  const moves = chess.moves({ square: from, verbose: true });
  const direct = moves.filter((m) => m.to === to);
  return direct.length > 0 ? direct : moves.filter((m) => m.castle?.kingTo === to);
}

// A move of the user's, from the board, the keyboard or the move box. In
// analysis a move from an earlier position replaces the moves after it.
function userMove(uci) {
  if (!userMayMove()) return false;
  const mover = shownChess().turn();
  const played = state.game.play(uci, state.ply);
  if (!played) return false;
  state.scores.length = Math.min(state.scores.length, state.ply + 1);
  ++state.version;
  // The widget ends its own move input first; then the board gets the whole
  // position (the rook of a castling, the pawn taken en passant, the new piece).
  state.board.state.moveInputProcess.then(() => afterMove(mover));
  return true;
}

function afterMove(mover) {
  if (state.clock && state.mode === 'play') state.clock.switchAfterMove(mover);
  const result = boardResult(liveChess());
  if (result) endGame(result);
  show(lastPly());
}

// Shows the position after `ply` moves, and starts what comes next there;
// resolves once the board has drawn it.
function show(ply, animate = true) {
  state.ply = Math.max(0, Math.min(ply, lastPly()));
  state.picked = null;
  const chess = shownChess();
  view.clearTargets(state.board);
  const drawn = state.board.setPosition(chess.fen(), animate);
  const history = state.game.history();
  view.showMarkers(state.board, chess, history[state.ply - 1]);
  drawCursor();
  view.showMoves(history, state.game.startFen, state.ply);
  view.showGraph(state.scores, state.ply, lastPly());
  $('fen').value = chess.fen();
  $('pgn').value = state.game.pgn();
  $('result').textContent = state.game.result ? resultText(state.game.result) : '';
  showButtons();
  enableInput();
  drawArrows();
  next();
  return drawn;
}

function showButtons() {
  const playing = state.mode === 'play' && !state.game.result;
  $('resign').disabled = !playing || lastPly() === 0;
  $('offer-draw').disabled = !playing || lastPly() === 0;
  $('stop').textContent = state.mode !== 'analyse' ? 'Move now' : state.analysing ? 'Stop' : 'Analyse';
  document.body.dataset.mode = state.mode;
}

// What comes next for the shown position: the engine's move, or its analysis.
function next() {
  if (!state.session) return;
  const live = liveChess();
  if (state.mode === 'analyse') {
    if (state.analysing) analyse();
    else state.session.cancel();
    return;
  }
  if (state.game.result) {
    state.session.cancel();
    setStatus('Game over.');
  } else if (live.turn() === engineSide()) {
    if (!state.session.searching) engineMove();
  } else {
    setStatus(atLive() ? 'Your move.' : 'Your move (you are looking at an earlier position).');
  }
}

const setStatus = view.setStatus;

function limitsForMove() {
  const setting = $('time').value;
  if (!setting.startsWith('clock')) return setting;
  const c = state.clock;
  return (
    `wtime ${Math.round(c.left('w'))} btime ${Math.round(c.left('b'))} ` + `winc ${c.increment} binc ${c.increment}`
  );
}

async function engineMove() {
  const version = state.version;
  const chess = liveChess();
  const fen = chess.fen();
  const atPly = lastPly();
  setStatus('Morvane is thinking…');
  const move = await state.session.search(state.game.startFen, [...state.game.moves], limitsForMove(), (info) =>
    onInfo(info, fen, atPly),
  );
  // Taken back, reset or set up anew meanwhile: the reply belongs to no position now.
  if (move === null || version !== state.version || state.game.result || state.mode !== 'play') return;
  const followed = atLive();
  const played = state.game.play(move);
  if (!played) {
    // The engine searched another position: it refused this one.
    setStatus(`Morvane cannot play here (it answered ${move}): it refused this position.`);
    return;
  }
  const after = ++state.version;
  if (state.clock) state.clock.switchAfterMove(chess.turn());
  const result = boardResult(liveChess());
  if (result) endGame(result);
  // Said once the board shows it, unless the game has changed meanwhile.
  await show(followed ? lastPly() : state.ply);
  if (!result && atLive() && state.version === after && state.mode === 'play') {
    setStatus(`Morvane played ${played.san}. Your move.`);
  }
}

async function analyse() {
  const fen = shownChess().fen();
  const ply = state.ply;
  const legal = shownChess().moves().length;
  if (legal === 0) {
    view.clearAnalysis();
    setStatus('No legal move here.');
    state.session.cancel();
    return;
  }
  view.clearAnalysis();
  setStatus('Analysing…');
  // As many lines as asked for or as there are moves: the engine sends no more.
  const lines = new TopLines(Math.min(state.multiPv, legal));
  const move = await state.session.search(
    state.game.startFen,
    state.game.moves.slice(0, ply),
    'infinite',
    (info) => onInfo(info, fen, ply, lines),
    { MultiPV: state.multiPv },
  );
  if (move !== null && shownChess().fen() === fen && state.mode === 'analyse') {
    state.analysing = false;
    showButtons();
    drawArrows();
    setStatus('Analysis stopped.');
  }
}

// A search's line; the panel changes once it completes a set of lines
// (while playing, the one line of each iteration).
function onInfo(info, fen, atPly, lines = new TopLines(1)) {
  // A line for a position no longer shown, in analysis, is not drawn.
  if (state.mode === 'analyse' && shownChess().fen() !== fen) return;
  if (!lines.add(info)) return;
  const [best] = lines.lines;
  const turn = fen.split(' ')[1];
  view.showLines(lines.lines, fen);
  const cp = whiteCentipawns(best.score, turn);
  state.scores[atPly] = cp;
  view.showEvaluation(cp, scoreText(best.score, turn));
  view.showGraph(state.scores, state.ply, lastPly());
  state.lines = { fen, lines: lines.lines };
  drawArrows();
}

// The analysis lines' first moves on the board, while analysis runs on the
// shown position; none otherwise.
function drawArrows() {
  const { lines } = state;
  if (state.mode === 'analyse' && state.analysing && lines && lines.fen === shownChess().fen()) {
    view.showArrows(lines.lines, state.board.getOrientation());
  } else {
    view.clearArrows();
  }
}

// A new number of lines: kept for the next visit, and the analysis
// running starts again with it.
function changeMultiPv() {
  state.multiPv = Number($('multipv').value);
  try {
    localStorage.setItem(MULTIPV_KEY, String(state.multiPv));
  } catch {
    // Storage refused (a private window, a file: page): for this visit only.
  }
  if (state.session && state.mode === 'analyse' && state.analysing) next();
}

function restoreMultiPv() {
  let kept = null;
  try {
    kept = localStorage.getItem(MULTIPV_KEY);
  } catch {
    kept = null;
  }
  if (kept !== null && [...$('multipv').options].some((option) => option.value === kept)) $('multipv').value = kept;
  state.multiPv = Number($('multipv').value);
}

function endGame(result) {
  state.game.result = result;
  if (state.clock) state.clock.stop();
  state.board.disableMoveInput();
  $('result').textContent = resultText(result);
  $('pgn').value = state.game.pgn();
  showButtons();
}

// ---- clocks ---------------------------------------------------------------

function tick() {
  const { clock } = state;
  if (clock && state.mode === 'play' && !state.game.result) {
    const loser = clock.flagged();
    if (loser) {
      endGame(timeoutResult(liveChess(), loser));
      state.session.cancel();
      setStatus('Game over.');
    }
  }
  view.showClocks(state.mode === 'play' ? clock : null, state.board.getOrientation(), playerNames());
}

function clockFromSetting() {
  const setting = $('time').value.split(' ');
  return state.mode === 'play' && setting[0] === 'clock'
    ? new ChessClock(Number(setting[1]), Number(setting[2]))
    : null;
}

// ---- commands -------------------------------------------------------------

async function startGame(game) {
  // Until the board is set up, nothing says "Your move." (a test waits for it).
  setStatus('Setting up…');
  state.board.disableMoveInput();
  await state.session.cancel();
  ++state.version;
  state.game = game;
  if (state.mode === 'play') state.game.players = playingPlayers();
  state.scores = [];
  state.analysing = true;
  $('io-error').textContent = '';
  view.clearAnalysis();
  view.showEvaluation(0, '0.00');
  state.clock = clockFromSetting();
  state.game.result = boardResult(liveChess());
  configureEngine();
  state.session.newGame();
  showVariant();
  await state.session.ready();
  await orient();
  await show(lastPly(), false);
}

async function orient() {
  const wanted = state.mode === 'play' && state.user === 'b' ? COLOR.black : COLOR.white;
  if (state.board.getOrientation() !== wanted) await state.board.setOrientation(wanted);
}

// The engine's options for what comes: castling as the game writes it, and
// the level in play (analysis at full strength).
function configureEngine() {
  const chess960 = state.game.chess960 ? 'true' : 'false';
  state.session.configure([
    `setoption name UCI_Chess960 value ${chess960}`,
    ...levelCommands(state.mode === 'play' ? state.level : Infinity),
  ]);
}

function freshGame() {
  if ($('variant').value !== 'chess960') return new GameRecord();
  const { number, fen } = randomChess960();
  const game = new GameRecord(fen, [], {}, { chess960: true });
  game.chess960Number = number;
  return game;
}

function showVariant() {
  const { game } = state;
  $('variant-info').textContent = !game.chess960
    ? ''
    : game.chess960Number !== undefined
      ? `Chess960 position ${game.chess960Number}`
      : 'Chess960';
}

function newGame() {
  inTurn(() => startGame(freshGame()));
}

function storedLevel() {
  try {
    return localStorage.getItem('morvane.level');
  } catch {
    return null; // storage turned off: full strength each visit
  }
}

function storeLevel(elo) {
  try {
    localStorage.setItem('morvane.level', String(elo));
  } catch {
    // storage turned off: the level holds for this visit
  }
}

// Mode, colour and time change how the game goes on, not the game.
async function changeSettings() {
  const mode = $('mode').value;
  const user = $('colour').value;
  const modeChanged = mode !== state.mode;
  setStatus('Setting up…');
  await state.session.cancel();
  ++state.version;
  state.mode = mode;
  state.user = user;
  state.level = Number($('level').value);
  storeLevel(state.level);
  configureEngine();
  if (mode === 'play') {
    state.game.players = playingPlayers();
    if (modeChanged || !sameTime()) state.clock = clockFromSetting();
    state.ply = lastPly();
  } else {
    state.analysing = true;
    state.clock = null;
  }
  await orient();
  await show(state.ply, false);
}

// Whether the running clock is the one the time setting names.
function sameTime() {
  const setting = $('time').value.split(' ');
  if (setting[0] !== 'clock') return state.clock === null;
  return (
    state.clock !== null && state.clock.base === Number(setting[1]) && state.clock.increment === Number(setting[2])
  );
}

// Back to the last position where it is the user's move (in analysis: one ply).
async function takeBack() {
  await state.session.cancel();
  if (lastPly() === 0) return;
  ++state.version;
  state.game.truncate(lastPly() - 1);
  if (state.mode === 'play') {
    while (lastPly() > 0 && liveChess().turn() !== state.user) state.game.truncate(lastPly() - 1);
  }
  if (state.clock) state.clock.moves = Math.min(state.clock.moves, lastPly());
  state.scores.length = Math.min(state.scores.length, lastPly() + 1);
  if (state.clock) state.clock.resume(liveChess().turn());
  view.clearAnalysis();
  await show(lastPly());
}

function resign() {
  if (state.mode !== 'play' || state.game.result) return;
  state.session.cancel();
  ++state.version;
  endGame(resignResult(state.user));
  setStatus('You resigned.');
}

// Morvane takes a draw when its latest score says it is no better.
function offerDraw() {
  if (state.mode !== 'play' || state.game.result) return;
  const known = state.scores.slice(0, lastPly() + 1).findLast((cp) => cp !== undefined);
  const own = known === undefined ? undefined : engineSide() === 'w' ? known : -known;
  if (own !== undefined && own <= DRAW_ACCEPT_CP) {
    state.session.cancel();
    ++state.version;
    endGame(agreedDraw());
    setStatus('Morvane accepts the draw.');
  } else {
    setStatus('Morvane declines the draw.');
  }
}

function toggleAnalysis() {
  if (state.mode !== 'analyse') {
    state.session?.moveNow();
    return;
  }
  if (state.analysing) {
    state.session.moveNow();
  } else {
    state.analysing = true;
    showButtons();
    next();
  }
}

// Takes a position the engine and the rules accept, or says why not and
// keeps the game.
async function setUp(game) {
  const chess = game.chessAt();
  const refused = impossibleMaterial(game.chessAt(0)) || impossibleMaterial(chess);
  if (refused) {
    $('io-error').textContent = `FEN refused: ${refused}; the game is unchanged.`;
    return;
  }
  setStatus('Setting up…');
  if (game.startFen !== START_FEN && game.chessAt(0).moves().length > 0) {
    await state.session.cancel();
    const accepted = await state.session.accepts(game.startFen);
    if (accepted === false) {
      $('io-error').textContent = 'Morvane refused this position; the game is unchanged.';
      show(state.ply, false);
      return;
    }
  }
  await inTurn(() => startGame(game));
}

function loadFen() {
  const fen = $('fen').value.trim();
  let chess;
  try {
    chess = rulesFor(fen);
  } catch (error) {
    $('io-error').textContent = `Not a position: ${error.message}`;
    return;
  }
  // Rights chess.js cannot hold (a rook not in its corner, a king off e1/e8): Chess960.
  setUp(new GameRecord(chess.fen(), [], {}, { chess960: !standardCastling(fen) }));
}

function loadPgn() {
  let game;
  try {
    game = GameRecord.fromPgn($('pgn').value);
  } catch (error) {
    $('io-error').textContent = `Not a game: ${error.message}`;
    return;
  }
  setUp(game);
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

// ---- the keyboard ---------------------------------------------------------

// Anywhere but in a text field: the arrows, Home and End step through the game.
function onPageKey(event) {
  if (event.target.closest('input, textarea, select, #board')) return;
  const to = { ArrowLeft: state.ply - 1, ArrowRight: state.ply + 1, Home: 0, End: lastPly() }[event.key];
  if (to === undefined) return;
  event.preventDefault();
  if (to !== state.ply && to >= 0 && to <= lastPly()) show(to);
}

const FILES = 'abcdefgh';

// On the focused board: the arrows move a cursor, Enter or Space picks up
// the piece under it and puts it down, Escape lets it go.
function onBoardKey(event) {
  const white = state.board.getOrientation() === COLOR.white;
  const step = { ArrowUp: [0, 1], ArrowDown: [0, -1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] }[event.key];
  if (step) {
    event.preventDefault();
    const [df, dr] = white ? step : [-step[0], -step[1]];
    const file = Math.max(0, Math.min(7, FILES.indexOf(state.cursor[0]) + df));
    const rank = Math.max(1, Math.min(8, Number(state.cursor[1]) + dr));
    state.cursor = `${FILES[file]}${rank}`;
    drawCursor();
  } else if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    pickOrPut();
  } else if (event.key === 'Escape') {
    state.picked = null;
    view.clearTargets(state.board);
  }
}

function pickOrPut() {
  if (!userMayMove()) return;
  const chess = shownChess();
  if (state.picked) {
    const [move] = movesTo(chess, state.picked, state.cursor);
    if (move) {
      state.picked = null;
      view.clearTargets(state.board);
      userMove(move.lan.slice(0, 4) + (move.promotion ? 'q' : ''));
      return;
    }
  }
  const targets = chess.moves({ square: state.cursor, verbose: true });
  state.picked = targets.length > 0 ? state.cursor : null;
  view.showTargets(state.board, targets);
}

function drawCursor() {
  state.board.removeMarkers(view.CURSOR_MARKER);
  if ($('board').matches(':focus-visible')) state.board.addMarker(view.CURSOR_MARKER, state.cursor);
}

// A move typed as SAN ("Nf3", "exd5", "O-O") or UCI ("g1f3", "e7e8q").
function typedMove(event) {
  event.preventDefault();
  const text = $('move-input').value.trim();
  if (text === '') return;
  const chess = rulesFor(shownChess().fen(), state.game.chess960);
  let move = null;
  try {
    move = chess.move(text);
  } catch {
    if (/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(text)) {
      try {
        move = chess.move(uciMove(text));
      } catch {
        move = null;
      }
    }
  }
  if (!move || !userMayMove()) {
    setStatus(move ? 'Not your move.' : `Not a legal move here: ${text}`);
    return;
  }
  $('move-input').value = '';
  userMove(move.lan);
}

// ---- start-up -------------------------------------------------------------

async function start() {
  const loadStart = performance.now();
  state.board = new Chessboard($('board'), {
    position: START_FEN,
    assetsUrl: './vendor/cm-chessboard/assets/',
    style: { cssClass: 'default', animationDuration: 200 },
    extensions: [{ class: Markers, props: { autoMarkers: null } }, { class: PromotionDialog }],
  });
  view.drawGraphFrame();
  $('new-game').addEventListener('click', newGame);
  $('variant').addEventListener('change', () => state.session && newGame());
  $('level').replaceChildren(...LEVELS.map((level) => new Option(levelLabel(level), String(level.elo))));
  $('level').value = String(state.level);
  $('take-back').addEventListener('click', takeBack);
  $('flip').addEventListener('click', async () => {
    await state.board.setOrientation(state.board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white);
    tick();
    drawArrows();
  });
  $('stop').addEventListener('click', toggleAnalysis);
  restoreMultiPv();
  $('multipv').addEventListener('change', changeMultiPv);
  $('resign').addEventListener('click', resign);
  $('offer-draw').addEventListener('click', offerDraw);
  $('load-fen').addEventListener('click', loadFen);
  $('load-pgn').addEventListener('click', loadPgn);
  $('copy-pgn').addEventListener('click', copyPgn);
  $('move-form').addEventListener('submit', typedMove);
  // A click on the graph shows the position at that point of the game.
  $('graph').addEventListener('click', (event) => {
    const box = $('graph').getBoundingClientRect();
    show(Math.round(((event.clientX - box.left) / box.width) * lastPly()));
  });
  $('moves').addEventListener('click', (event) => {
    const ply = event.target.dataset?.ply;
    if (ply !== undefined) show(Number(ply));
  });
  for (const [id, ply] of [
    ['first', () => 0],
    ['back', () => state.ply - 1],
    ['forward', () => state.ply + 1],
    ['last', lastPly],
  ]) {
    $(id).addEventListener('click', () => show(ply()));
  }
  document.addEventListener('keydown', onPageKey);
  $('board').addEventListener('keydown', onBoardKey);
  $('board').addEventListener('focus', drawCursor);
  $('board').addEventListener('blur', drawCursor);
  for (const id of ['mode', 'colour', 'time', 'level']) {
    $(id).addEventListener('change', () => {
      if (!state.session) return;
      // Said at once, so that nothing reads "Your move." from before the change.
      setStatus('Setting up…');
      inTurn(changeSettings);
    });
  }

  let engine;
  try {
    engine = await createEngine({ workerUrl: new URL('./morvane/morvane.js', import.meta.url) });
  } catch (error) {
    setStatus(error.message);
    return;
  }
  const session = new EngineSession(engine);
  engine.send('uci');
  await engine.waitFor('uciok');
  // Every line then carries the odds of a win, a draw and a loss.
  engine.send('setoption name UCI_ShowWDL value true');
  await session.ready();
  // The time from the page's start to the engine's first "readyok".
  const readyMs = Math.round(performance.now());
  document.body.dataset.readyMs = String(readyMs);
  document.body.dataset.engineMs = String(Math.round(performance.now() - loadStart));
  $('engine-info').textContent = `${engine.banner.split('.')[0]} ready in ${readyMs} ms`;
  state.session = session;
  state.mode = $('mode').value;
  state.user = $('colour').value;
  setInterval(tick, 100);
  await inTurn(() => startGame(new GameRecord()));
}

start();
