// The beeper's samples played on the audio thread: blocks handed over by the page, played in
// turn. A short reserve is gathered before playing so that the frames' bursts do not starve it;
// a queue grown too long (the page fell behind and caught up) is cut back to the reserve.
'use strict';

class BeeperQueue {
  constructor(rate) {
    this.reserve = Math.round(rate * 0.06);
    this.limit = Math.round(rate * 0.25);
    this.blocks = [];
    this.at = 0;
    this.queued = 0;
    this.playing = false;
  }

  push(block) {
    this.blocks.push(block);
    this.queued += block.length;
    while (this.queued > this.limit && this.blocks.length > 1) {
      this.queued -= this.blocks[0].length - this.at;
      this.blocks.shift();
      this.at = 0;
    }
  }

  // Fills `out` with the next samples, silence where there are none.
  fill(out) {
    if (!this.playing && this.queued >= this.reserve) this.playing = true;
    let i = 0;
    while (this.playing && i < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const n = Math.min(out.length - i, block.length - this.at);
      for (let k = 0; k < n; ++k) out[i + k] = block[this.at + k] / 32768;
      i += n;
      this.at += n;
      this.queued -= n;
      if (this.at === block.length) {
        this.blocks.shift();
        this.at = 0;
      }
    }
    if (i < out.length) this.playing = false;
    out.fill(0, i);
  }
}

if (typeof AudioWorkletProcessor !== 'undefined') {
  class BeeperProcessor extends AudioWorkletProcessor {
    constructor() {
      super();
      this.queue = new BeeperQueue(sampleRate);
      this.port.onmessage = (event) => this.queue.push(event.data);
    }

    process(inputs, outputs) {
      this.queue.fill(outputs[0][0]);
      return true;
    }
  }
  registerProcessor('velmo-beeper', BeeperProcessor);
} else if (typeof window !== 'undefined') {
  window.BeeperQueue = BeeperQueue;
}
