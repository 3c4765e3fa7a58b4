// The bucket CORS policy that lets this page upload and read objects.

export function buildCorsPolicy(origin) {
  const policy = [{
    AllowedOrigins: [origin],
    AllowedMethods: ['PUT', 'GET'],
    AllowedHeaders: ['*'],
    ExposeHeaders: ['ETag'],
    MaxAgeSeconds: 3600,
  }];
  return { origin, policy, json: JSON.stringify(policy, null, 2) };
}
