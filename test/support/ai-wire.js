// What a provider stand-in received, read back from each provider's own wire format into one shape:
// {system, prompt, maxTokens, effort, schema, file: {mimeType, data}} (absent parts undefined).
const GROQ_HINT = '\n\nReturn ONLY a JSON object conforming to this JSON Schema — no prose, no markdown fences:\n';

function openAiLike(body) {
  const system = body.messages.find((m) => m.role === 'system')?.content;
  const user = body.messages.find((m) => m.role === 'user').content;
  let prompt = typeof user === 'string' ? user : user.find((p) => p.type === 'text')?.text;
  const image = Array.isArray(user) ? user.find((p) => p.type === 'image_url')?.image_url.url : undefined;
  const m = image && /^data:([^;]+);base64,(.*)$/.exec(image);
  let schema = body.response_format?.json_schema?.schema;
  if (body.response_format?.type === 'json_object' && prompt.includes(GROQ_HINT)) {
    schema = JSON.parse(prompt.slice(prompt.indexOf(GROQ_HINT) + GROQ_HINT.length));
    prompt = prompt.slice(0, prompt.indexOf(GROQ_HINT));
  }
  return { system, prompt, maxTokens: body.max_tokens, effort: undefined, schema, file: m ? { mimeType: m[1], data: m[2] } : undefined };
}

export function sentBy(provider, request) {
  const body = request.body;
  if (provider === 'anthropic') {
    const content = body.messages[0].content;
    const filePart = Array.isArray(content) ? content.find((p) => p.type === 'image' || p.type === 'document') : undefined;
    return {
      system: body.system,
      prompt: typeof content === 'string' ? content : content.find((p) => p.type === 'text').text,
      maxTokens: body.max_tokens,
      effort: body.output_config?.effort,
      schema: body.output_config?.format?.schema,
      file: filePart ? { mimeType: filePart.source.media_type, data: filePart.source.data, kind: filePart.type } : undefined,
    };
  }
  if (provider === 'google') {
    const parts = body.contents[0].parts;
    const inline = parts.find((p) => p.inlineData)?.inlineData;
    return {
      system: body.systemInstruction?.parts[0].text,
      prompt: parts.find((p) => typeof p.text === 'string').text,
      maxTokens: body.generationConfig.maxOutputTokens,
      effort: undefined,
      schema: body.generationConfig.responseSchema,
      file: inline ? { mimeType: inline.mimeType, data: inline.data } : undefined,
    };
  }
  return openAiLike(body);
}

// A schema as Gemini receives it: every additionalProperties key removed.
export function withoutAdditional(schema) {
  if (Array.isArray(schema)) return schema.map(withoutAdditional);
  if (!schema || typeof schema !== 'object') return schema;
  return Object.fromEntries(Object.entries(schema).filter(([k]) => k !== 'additionalProperties').map(([k, v]) => [k, withoutAdditional(v)]));
}
