// The page's side of the sound: an audio context at the card's rate where
// the browser takes it (else at the browser's own, and the worklet
// resamples), the worklet node, and the blocks the core hands over. Made
// at the player's gesture, since browsers start sound only after one.

// What the worklet holds before it starts to play: enough for the page
// to be late with a block on a busy machine (a long task, a collection)
// without the stream running dry.
const START_QUEUE_SECONDS = 0.15;

export class Sound {
  constructor() {
    this.context = null;
    this.node = null;
    this.pending = [];   // blocks that came before the worklet was ready
    this.stats = { underruns: 0, missed: 0, played: 0, queued: 0, started: false, ended: false, rate: 0 };
    this.waiting = [];   // resolvers of report()
  }

  // `rate`: the card's rate as the folder's settings name it.
  async open(rate) {
    try {
      this.context = new AudioContext({ sampleRate: rate, latencyHint: 'interactive' });
    } catch {
      this.context = new AudioContext({ latencyHint: 'interactive' });
    }
    const resumed = this.context.resume();
    await this.context.audioWorklet.addModule('worklet.js');
    this.node = new AudioWorkletNode(this.context, 'cont-sound', {
      numberOfInputs: 0, outputChannelCount: [1],
      processorOptions: { startQueueSeconds: START_QUEUE_SECONDS },
    });
    this.node.port.onmessage = (event) => {
      this.stats = event.data;
      for (const resolve of this.waiting.splice(0)) resolve(this.stats);
    };
    this.node.connect(this.context.destination);
    for (const message of this.pending.splice(0)) this.node.port.postMessage(message);
    await resumed;
  }

  play(samples, rate) {
    const message = { samples, rate };
    if (this.node) this.node.port.postMessage(message, [samples.buffer]);
    else this.pending.push(message);
  }

  // The program has ended: what is queued plays out.
  end() { this.send({ end: true }); }

  // The worklet's figures as of now.
  report() {
    if (!this.node) return Promise.resolve(this.stats);
    const answer = new Promise((resolve) => this.waiting.push(resolve));
    this.node.port.postMessage({ ask: true });
    return answer;
  }

  send(message) {
    if (this.node) this.node.port.postMessage(message);
    else this.pending.push(message);
  }

  close() {
    if (this.context) this.context.close();
    this.context = null;
    this.node = null;
  }
}
